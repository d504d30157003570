// Body input allocates nothing per frame in steady state: the whole chain
// (tracker, session, controller, body, gestures, listener) with a player
// pointing the cursor about and walking through the stance zones. Counted with
// a replaced global operator new.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "ar/PerformerSource.h"
#include "support/CountingAllocator.h"

namespace {

namespace act = ar::act;

class InputAllocation : public test::InputFixture {};

TEST_F(InputAllocation, ABodyInputFrameAllocatesNothing) {
  ar::PerformerScript script({0.0f, -2.0f});
  script.Then(act::Stand{1.0});
  for (int i = 0; i < 6; ++i) script.Then(act::PointCursor{{0.2f + 0.1f * static_cast<float>(i), 0.3f}, {}, 0.4, 0.3});
  // Arms down before walking: a cursor held low and to the right for 1.5 s would select right.
  script.Then(act::Stand{0.5, 0.4}).Then(act::WalkTo{{0.0f, -1.0f}, 1.0}).Then(act::WalkTo{{0.9f, -2.2f}, 1.5}).Then(act::Wait{1.0});
  auto people = std::make_unique<ar::PerformerSource>(ar::Performer(ar::PerformerParams{.place = {0.0f, -2.0f}}, script));
  session->SetSource(std::move(people));
  Frames(60, 1.0f / 60.0f);  // start-up, first samples, windows filled
  const long before = test::AllocationCount();
  int states = 0;
  EBodyTrackingState last = controller->GetBodyTrackingState();
  for (int i = 0; i < 540; ++i) {
    Frames(1, 1.0f / 60.0f);
    if (controller->GetBodyTrackingState() != last) ++states;
    last = controller->GetBodyTrackingState();
    listener->IsPush();
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_GE(states, 2);  // it did walk through the zones
  EXPECT_EQ(controller->GetActiveHandIndex(), 1);
  EXPECT_EQ(listener->RunningSequenceCount("ClearFlags"), 0);  // no gesture completed
}

}  // namespace
