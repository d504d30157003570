// The aim ray against a dartboard: 100 ring-sector mesh colliders of 100
// triangles each on the "Board" layer (5 rings of 20 fields, 50 steps along
// each arc), cast from the main camera 2 m in front of it, as the dart pool
// and the player's board check do every throw and every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

struct Board {
  engine::ManualClock clock;
  engine::World world{Config(clock)};
  engine::Camera* camera = nullptr;
  std::vector<engine::vec2> aims;  // screen points across the board

  static engine::WorldConfig Config(engine::ManualClock& clock) {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }

  Board() {
    engine::SceneObject& cam = world.CreateObject("Cam");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = {0.0f, 0.0f, -2.0f};
    camera = &cam.Add<engine::Camera>();
    engine::SceneObject& board = world.CreateObject("Board");
    const int layer = world.LayerIndex("Board");
    const float radii[] = {0.016f, 0.099f, 0.107f, 0.162f, 0.170f, 0.2f};
    for (int ring = 0; ring < 5; ++ring)
      for (int field = 0; field < 20; ++field) {
        engine::SceneObject& f = world.CreateObject("s_" + std::to_string(field), &board);
        f.SetLayer(layer);
        const float a0 = -9.0f + 18.0f * static_cast<float>(field);
        f.Add<engine::MeshCollider>().SetMesh(engine::Mesh::RingSector(radii[ring], radii[ring + 1], a0, a0 + 18.0f, 50));
      }
    // 64 aim points on a spiral over the board (some in the bull's hole, some off it).
    for (int i = 0; i < 64; ++i) {
      const float r = 0.21f * static_cast<float>(i) / 63.0f;
      const float a = static_cast<float>(i) * 2.4f;
      aims.push_back(engine::vec2(camera->WorldToScreenPoint({r * std::cos(a), r * std::sin(a), 0.0f})));
    }
    world.Step(1.0f / 60.0f);
  }
};

void BM_RaycastBoardThroughScreenPoint(benchmark::State& state) {
  Board b;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const engine::Ray ray = engine::Camera::Main(b.world)->ScreenPointToRay(b.aims[i++ & 63]);
    engine::RaycastHit hit;
    hits += engine::Physics::Raycast(b.world, ray, 10.0f, "Board", hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBoardThroughScreenPoint);

void BM_RaycastBoardMiss(benchmark::State& state) {
  Board b;
  const engine::Ray ray = b.camera->ScreenPointToRay(engine::vec2(20.0f, 20.0f));  // far off the board
  for (auto _ : state) {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast(b.world, ray, 10.0f, "Board", hit));
  }
}
BENCHMARK(BM_RaycastBoardMiss);

}  // namespace
