// A frame of the whole DartsGame scene in play, headless: a single-player
// match set up as darts --start single does, a synthetic player in front of
// the camera holding the hand cursor on the board below its centre (tracker, input
// controller, body update, gesture recogniser and listener), the player
// controller moving the cursor and the 3D hand and casting the board-range
// ray, the hand's animator, the board's fields, the match timer, the canvas
// and tweens. Counts allocations per frame (0 in steady state; also
// test_e2e_alloc).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "game/FieldType.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "ui/UIManager.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;


// The game scene with a synthetic player following `script`, stepped one
// frame at a time with real time moving along.
struct Game {
  engine::ManualClock clock;
  engine::World world;
  GameMain* game = nullptr;

  Game() : world(Config(clock)) { app::RegisterGameTypes(world.types()); }
  static engine::WorldConfig Config(const engine::Clock& clock) {
    engine::WorldConfig config;
    config.realClock = &clock;
    return config;
  }
  bool Load(ar::PerformerScript script) {
    if (!world.LoadScene("DartsGame").ok) return false;
    game = world.FindFirst<GameMain>();
    world.FindFirst<ARInputController>()->Session()->SetSource(
        std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(script))));
    return true;
  }
  void Step() {
    clock.Advance(kFrame);
    world.Step(kFrame);
    world.input().BeginFrame();
  }
};

void BM_GameFrameInPlay(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  app::ResetGameClassState();
  {
    Game g;
    ar::PerformerScript script;
    script.Then(ar::act::Stand{1.0});
    script.Then(ar::act::PointCursor{.viewport = {0.5f, 0.46f}, .hold = 1e9, .reach = 0.6});
    if (!g.Load(std::move(script))) {
      state.SkipWithError("DartsGame did not load");
      return;
    }
    engine::World& world = g.world;
    g.game->RoundTime_Single = 1e9f;  // the match clock never runs out during the run
    auto step = [&] { g.Step(); };
    step();
    app::StartMatchNow(world, 0);
    for (int i = 0; i < 300; ++i) step();  // the performer in place, every list at its size
    long allocations = 0;  // counted around the frames only, not the benchmark's own book-keeping
    for (auto _ : state) {
      const long before = test::AllocationCount();
      step();
      allocations += test::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["playing"] = PlayerController::Instance()->IsPlaying() ? 1.0 : 0.0;
    state.counters["crosshair_alpha"] = PlayerController::Instance()->GetCursorImage()->color.a;  // 1: over the board
  }
  app::ResetGameClassState();
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_GameFrameInPlay);

// The same in a two-player match with the display busy: the player stands
// too close (the stance hint is up), and a dart lands every second, so the
// score counts down, the pop-up comes and goes and the landing's feedback
// plays. The landing frame itself (the hub event, its timed sequences) is
// outside the timing; every frame after it, the count and the pop-up's
// moves included, is timed and counted.
void BM_GameFrameHudCountingWithStanceHint(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  app::ResetGameClassState();
  {
    Game g;
    ar::PerformerScript script;
    script.Then(ar::act::WalkTo{{0.0f, -0.9f}, 1.0}).Then(ar::act::Stand{1e9});  // too close
    if (!g.Load(std::move(script))) {
      state.SkipWithError("DartsGame did not load");
      return;
    }
    engine::World& world = g.world;
    GameMain* game = g.game;
    game->TurnTime_Two = 1e9f;
    game->RoundDartCount_Double = 1 << 30;  // the turn never ends during the run
    auto step = [&] { g.Step(); };
    step();
    app::StartMatchNow(world, 1);
    int frame = 0;
    auto land = [&] {
      // 1 point a dart: 300 darts before the remainder runs out.
      if (game->GetPlayerScore_1() <= 1) return;
      GameEventManager::dartReachBoard(nullptr, 1, FieldType::SINGLE, nullptr);
    };
    for (int i = 0; i < 300; ++i) {  // in place, a few darts so every list has its size
      if (i % 60 == 0) land();
      step();
    }
    long allocations = 0;
    long landingAllocations = 0, landings = 0;  // the landing frames, untimed
    for (auto _ : state) {
      if (++frame % 60 == 0) {
        state.PauseTiming();
        const long before = test::AllocationCount();
        land();
        step();
        landingAllocations += test::AllocationCount() - before;
        ++landings;
        state.ResumeTiming();
      }
      const long before = test::AllocationCount();
      step();
      allocations += test::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_landing_frame"] =
        landings > 0 ? static_cast<double>(landingAllocations) / static_cast<double>(landings) : 0.0;
    UIManager* ui = UIManager::Instance();
    state.counters["playing"] = PlayerController::Instance()->IsPlayingTwo() ? 1.0 : 0.0;
    state.counters["stance_hint"] =
        world.Find("CanvasGame/DistanceHints/TooClose")->activeSelf() ? 1.0 : 0.0;
    state.counters["score"] = ui ? ui->GetCurrentPlayerScore() : -1;
  }
  app::ResetGameClassState();
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_GameFrameHudCountingWithStanceHint)->Iterations(3000);

}  // namespace
