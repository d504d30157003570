// Body tracking per engine frame: one synthetic performer stepped by the
// tracker, then its body listed and its skeleton read, as the input
// controller does every frame. Steady state allocates nothing (test_ar's
// Allocation tests prove it; the counter here shows it).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ar/PerformerSource.h"
#include "ar/Tracker.h"
#include "support/CountingAllocator.h"

namespace {

namespace act = ar::act;

void Frames(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  auto source = std::make_unique<ar::PerformerSource>();
  for (int i = 0; i < people; ++i) {
    ar::PerformerParams params;
    params.place = {-0.8f + 0.5f * static_cast<float>(i), -2.2f};
    params.seed = static_cast<uint64_t>(i + 1);
    ar::Performer p(params);
    // A long session of throws, so every frame moves an arm.
    for (int k = 0; k < 4000; ++k) p.Script().Then(act::Throw{.viewport = {0.5f, 0.45f}});
    source->Add(std::move(p));
  }
  ar::Tracker tracker(std::move(source));
  tracker.Start();
  std::vector<ar::TrackedBody> bodies;
  bodies.reserve(8);
  ar::SkeletonMap skeleton;
  double now = 0.0;
  for (int i = 0; i < 60; ++i) tracker.Update(now += 1.0 / 60.0);  // warm up
  const long before = test::AllocationCount();
  for (auto _ : state) {
    tracker.Update(now += 1.0 / 60.0);
    tracker.GetBodies(bodies);
    for (ar::TrackedBody b : bodies) {
      tracker.GetSkeleton(b, skeleton);
      benchmark::DoNotOptimize(skeleton);
    }
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(test::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(Frames)->Arg(1)->Arg(3);

}  // namespace
