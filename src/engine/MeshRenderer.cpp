/*
 * Connects a mesh and a material to a scene object, and keeps the world's list of live renderers.
 * In a world that decodes on use, loading a scene stores just the mesh path, and the first mesh()
 * call reads it. A path is pending only while meshPath_ is not empty.
 */
#include "engine/MeshRenderer.h"

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void MeshRenderer::DeclareFields(Fields& f) {
  Resources& resources = f.resources();
  if (!resources.decodeOnUse()) {
    f.Field("mesh", mesh_);
  } else if (std::string path; f.ResourcePath("mesh", path)) {
    // Nothing is drawn: only the path is kept, and a missing file said at
    // once as a load would say it.
    SetMesh(nullptr);
    if (path.empty()) {
      // no mesh
    } else if (resources.Exists<Mesh>(path)) {
      meshPath_ = std::move(path);
    } else if (resources.FirstMissingReport<Mesh>(path)) {
      f.Warn("mesh", "no resource \"" + path + "\" (missing or broken); the field is left empty");
    }
  }
  f.Field("material", material_);
  f.Field("castShadows", castShadows);
  f.Field("static", isStatic);
}

void MeshRenderer::ReadMesh() const {
  mesh_ = world().resources().Load<Mesh>(meshPath_);
  // Cleared whatever Load returned, so a failed read is not repeated on every mesh() call.
  meshPath_.clear();
}

void MeshRenderer::OnEnable() { world().Service<LiveList<MeshRenderer>>().Add(this); }
void MeshRenderer::OnDisable() { world().Service<LiveList<MeshRenderer>>().Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::AllLive(World& world) {
  // The list itself, not a copy: enabling or disabling a renderer while walking it changes it.
  return world.Service<LiveList<MeshRenderer>>().items();
}

Bounds MeshRenderer::worldBounds() const {
  const vec3 p = transform().position();
  const std::shared_ptr<const Mesh>& shape = mesh();
  if (!shape || shape->positions.empty()) return {p, p};
  const Bounds local = shape->CalculateBounds();
  const mat4 m = transform().LocalToWorld();
  // Corner 0 seeds the box. The bits of i pick the others: 5 is max x, min y, max z. All eight
  // count, since rotation can make any of them the outermost.
  Bounds out{vec3(m * vec4(local.min, 1.0f)), vec3(m * vec4(local.min, 1.0f))};
  for (int i = 1; i < 8; ++i) {
    const vec3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                 (i & 4) ? local.max.z : local.min.z};
    const vec3 w = vec3(m * vec4(c, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

}  // namespace engine
