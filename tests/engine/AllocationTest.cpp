// A frame in steady state allocates nothing: 1,000 behaviours stepping and
// 100 sequences waiting. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "support/CountingAllocator.h"

namespace {

class Spinner : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Spinner)
 public:
  float angle = 0.0f;
  int ended = 0;
  engine::Sequence Pulse() {
    for (;;) co_await engine::WaitSeconds{0.5f};
  }
  engine::Sequence Once() {
    co_await engine::WaitSeconds{0.5f};
    ++ended;
  }

 protected:
  void OnFrame() override { angle += Time().deltaTime * 90.0f; }
};

class Allocation : public test::WorldFixture {};

TEST_F(Allocation, SteadyFrameAllocatesNothing) {
  for (int i = 0; i < 1000; ++i) {
    Spinner& s = world.CreateObject("spinner").Add<Spinner>();
    if (i % 10 == 0) s.StartSequence("Pulse", s.Pulse());
  }
  Frames(5);  // warm up: first steps, first resumptions
  const long before = test::AllocationCount();
  Frames(60);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(world.RunningSequenceCount(), 100u);
}

// Sequences started over and over, as each landing starts its feedback:
// once the first have ended, a start takes its frame from the pool and its
// entry (and the room of its name) from those of ended sequences.
TEST_F(Allocation, StartingSequencesAgainAllocatesNothing) {
  Spinner& s = world.CreateObject("spinner").Add<Spinner>();
  auto burst = [&] {
    for (int i = 0; i < 5; ++i) s.StartSequence("LatentHideScoreAddAndMore", s.Once());
    Frames(3);
  };
  burst();
  const long before = test::AllocationCount();
  for (int i = 0; i < 10; ++i) burst();
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(s.ended, 55);
}

}  // namespace
