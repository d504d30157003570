// Fuzz target of the world model's file readers: Wavefront OBJ meshes and
// animation clips. Any text gives a well-formed mesh or clip, or none with
// a message; a parsed mesh can be ray cast and a parsed clip sampled.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/AnimationClip.h"
#include "engine/Collider.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto mesh = engine::Mesh::ParseObj(text, "fuzz", error)) {
    if (!mesh->Validate().empty()) std::abort();
    engine::World world;
    world.CreateObject("m").Add<engine::MeshCollider>().SetMesh(mesh);
    engine::RaycastHit hit;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 0.8f;
      const engine::Ray ray{{std::cos(a) * 3.0f, std::sin(a) * 3.0f, -3.0f}, glm::normalize(engine::vec3(-std::cos(a), -std::sin(a), 1.0f))};
      if (engine::Physics::Raycast(world, ray, 100.0f, engine::Physics::kAllLayers, hit) &&
          !(hit.distance >= 0.0f && hit.distance <= 100.0f))
        std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  if (auto clip = engine::AnimationClip::Parse(text, "fuzz", error)) {
    for (const auto& curve : clip->curves) {
      if (curve.keys.empty()) std::abort();
      (void)curve.Evaluate(clip->length * 0.5f);
    }
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
