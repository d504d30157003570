// One frame of the world: 1,000 behaviours with a per-frame step and 100
// timed sequences waiting.
#include <benchmark/benchmark.h>

#include "engine/Clock.h"
#include "engine/World.h"

namespace {

class Spinner : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Spinner)
 public:
  engine::Sequence Pulse() {
    // Never finishes: it wakes about every 30 frames at 60 a second, then waits again.
    for (;;) co_await engine::WaitSeconds{0.5f};
  }

 protected:
  void OnFrame() override { transform().localPosition.x += Time().deltaTime; }
};

void BM_FrameOf1000Behaviours(benchmark::State& state) {
  engine::ManualClock clock;
  engine::WorldConfig config;
  config.realClock = &clock;
  engine::World world(config);
  for (int i = 0; i < 1000; ++i) {
    Spinner& s = world.CreateObject("spinner").Add<Spinner>();
    // Picks behaviours 0, 10, up to 990, which makes the 100 sequences.
    if (i % 10 == 0) s.StartSequence("Pulse", s.Pulse());
  }
  // One untimed step keeps first-frame work out of the measurement.
  world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  // Counts behaviours, not frames, so the reported rate is behaviours stepped per second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Behaviours);

}  // namespace
