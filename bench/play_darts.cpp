// A flying dart's per-frame step, and one throw: the aim ray from the main
// camera against the regulation board's 108 field colliders and its back,
// a dart from the warm pool placed and fired. Counts allocations per step
// and per throw (both 0 once the pool is warm).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "play/Dart.h"
#include "play/DartBoardBuilder.h"
#include "play/DartBoardLayout.h"
#include "play/DartManager.h"
#include "ui/UIManager.h"
#include "support/CountingAllocator.h"

namespace {

// The game's layout: the game camera 2.37 m in front of the board at the origin.
struct Range {
  engine::ManualClock clock;
  engine::World world{[this] {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }()};
  engine::Camera* camera = nullptr;
  DartManager* pool = nullptr;
  engine::SceneObject* spawn = nullptr;
  engine::Log::Sink previousSink;

  Range() {
    GameEventManager::ClearAll();
    Factory::ResetClassState();
    UIManager::ResetClassState();
    previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::SceneObject& cam = world.CreateObject("GameCam");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = {0.0f, 0.0f, -2.37f};
    camera = &cam.Add<engine::Camera>();
    UIManager::SetInstance(&world.CreateObject("UIManager").Add<UIManager>());
    world.CreateObject("Dartboard").Add<DartBoardBuilder>();
    pool = &world.CreateObject("DartManager").Add<DartManager>();
    Factory::SetInstance(pool);
    pool->template_ = std::make_shared<engine::Template>(engine::Template::FromFunction(
        "Dart", [](engine::SceneObject& root) { root.Add<Dart>(); }));
    spawn = &world.CreateObject("DartSpawn");
    spawn->transform().localPosition = {0.1f, -0.1f, -2.0f};
    world.Step(1.0f / 60.0f);  // the board starts
  }
  ~Range() {
    engine::Log::SetSink(previousSink);
    GameEventManager::ClearAll();
    Factory::ResetClassState();
    UIManager::ResetClassState();
  }
  void Throw(engine::vec2 screen) {
    GameEventManager::requireSpawnDart(&spawn->transform(), screen.x, screen.y, PlayerIndex::Player_1);
  }
};

// One world frame with one dart in flight (the flight is long, so it never lands).
void BM_FlyingDartFrame(benchmark::State& state) {
  Range range;
  range.Throw({640.0f, 360.0f});
  Dart* dart = range.pool->usedObjects().back()->Get<Dart>();
  dart->FireDart({0.0f, 0.0f, 1000.0f}, 0.001f, 0.05f, PlayerIndex::Player_1, 0, FieldType::SINGLE, nullptr);
  range.world.Step(1.0f / 60.0f);
  const long before = test::AllocationCount();
  for (auto _ : state) {
    range.world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(dart->transform().position());
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FlyingDartFrame);

// One throw at a field (or, /1, past the board): log lines, aim ray, a dart
// from the warm pool placed, tilted and fired; then the board is cleared.
void BM_SpawnDart(benchmark::State& state) {
  Range range;
  const bool miss = state.range(0) == 1;
  const engine::vec3 t20 = DartBoardLayout().Fields()[1].Centre();
  const engine::vec2 aim = miss ? engine::vec2(20.0f, 20.0f) : engine::vec2(range.camera->WorldToScreenPoint(t20));
  range.Throw(aim);  // warm: the pool holds its dart
  range.pool->ClearFactory();
  const long before = test::AllocationCount();
  for (auto _ : state) {
    range.Throw(aim);
    range.pool->ClearFactory();
  }
  state.counters["allocs_per_throw"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SpawnDart)->Arg(0)->Arg(1);

}  // namespace
