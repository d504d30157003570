// Per-frame body tracking allocates nothing once running: the tracker's lists,
// the skeleton maps and the performer's tracks keep their storage.

#include <gtest/gtest.h>

#include "ar/PerformerSource.h"
#include "ar/RecordedSource.h"
#include "ar/Tracker.h"
#include "support/CountingAllocator.h"

namespace {

namespace act = ar::act;

// Runs the tracker for `seconds` at 60 Hz reading every body as the game does;
// returns the allocations made after the first second.
long AllocationsInSteadyState(ar::Tracker& tracker, double seconds) {
  std::vector<ar::TrackedBody> bodies;
  bodies.reserve(8);
  ar::SkeletonMap skeleton;
  long before = 0;
  for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
    if (f == 60) before = test::AllocationCount();
    tracker.Update(f / 60.0);
    tracker.GetBodies(bodies);
    for (ar::TrackedBody b : bodies) {
      tracker.GetSkeleton(b, skeleton);
      (void)tracker.GetTrackingState(b);
      (void)tracker.GetBodyAction(b);
    }
    tracker.GetBodies(bodies, ar::BodyQuery::NewThisFrame);
  }
  return test::AllocationCount() - before;
}

TEST(Allocation, PerformersAndTrackerAllocateNothingPerFrame) {
  auto source = std::make_unique<ar::PerformerSource>();
  for (int i = 0; i < 3; ++i) {
    ar::PerformerParams params;
    params.place = {-0.6f + 0.6f * static_cast<float>(i), -2.2f};
    params.seed = static_cast<uint64_t>(i + 1);
    ar::Performer p(params);
    p.Script().Then(act::Stand{1.0}).Then(act::RaiseRightHand{1.0}).Then(act::Throw{});
    p.Script().Then(act::WalkTo{{0.2f, -1.8f}}).Then(act::PausePose{1.0}).Then(act::HideJoint{});
    source->Add(std::move(p));
  }
  ar::Tracker tracker(std::move(source));
  tracker.Start();
  EXPECT_EQ(AllocationsInSteadyState(tracker, 12.0), 0);
}

TEST(Allocation, RecordedPlaybackAllocatesNothingPerFrame) {
  std::string text;
  ar::JointFrame frame{};
  for (auto& p : frame) p = {0.0f, 0.0f, -2.0f};
  for (int i = 0; i < 30; ++i) ar::AppendJointLine(text, i, i / 60.0, frame);
  ar::RecordedSource::Options options;
  options.loop = true;
  ar::Tracker tracker(std::make_unique<ar::RecordedSource>(text, options));
  tracker.Start();
  EXPECT_EQ(AllocationsInSteadyState(tracker, 3.0), 0);
}

}  // namespace
