// The timed sequences' frame pool: frames used again once their sequences
// end, a class that keeps no more than its share, and frames too large for
// any class, which still run.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/FramePool.h"
#include "support/WorldFixture.h"

namespace {

using engine::FramePool;

class Counter : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Counter)
 public:
  int ended = 0;
  engine::Sequence Short(int id) {
    co_await engine::WaitSeconds{0.1f};
    ended += id >= 0 ? 1 : 0;
  }
  // Its frame holds 4 KB across the wait: larger than any class.
  engine::Sequence Large() {
    // An index the compiler cannot know keeps the whole array in the frame
    // (it would otherwise keep just the one element it reads).
    volatile int at = 1023;
    std::array<int, 1024> held{};
    held[at] = 3;
    co_await engine::WaitSeconds{0.1f};
    ended += held[at];
  }
};

class FramePoolTest : public test::WorldFixture {
 protected:
  Counter& counter = world.CreateObject("c").Add<Counter>();
};

TEST_F(FramePoolTest, EndedFramesAreUsedAgain) {
  for (int i = 0; i < 4; ++i) counter.StartSequence("Short", counter.Short(i));
  Frames(1);
  ASSERT_EQ(counter.ended, 4);
  const FramePool::Counts before = FramePool::counts();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) counter.StartSequence("Short", counter.Short(i));
    Frames(1);
  }
  const FramePool::Counts after = FramePool::counts();
  EXPECT_EQ(counter.ended, 16);
  EXPECT_EQ(after.fromHeap - before.fromHeap, 0);
  EXPECT_EQ(after.reused - before.reused, 12);
}

// More sequences at once than a class keeps: each gets its own block, the
// extra ones go back to the heap when they end, and the next round runs as
// well. No block is handed out twice: every sequence ends with its own count.
TEST_F(FramePoolTest, MoreSequencesThanAClassKeepsFallBackToTheHeap) {
  const int many = static_cast<int>(FramePool::kMaxKept) + 40;
  for (int round = 1; round <= 2; ++round) {
    const FramePool::Counts before = FramePool::counts();
    for (int i = 0; i < many; ++i) counter.StartSequence("Short", counter.Short(i));
    EXPECT_EQ(world.RunningSequenceCount(), static_cast<std::size_t>(many));
    Frames(1);
    EXPECT_EQ(counter.ended, round * many);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
    const FramePool::Counts after = FramePool::counts();
    EXPECT_GE(after.returned - before.returned, 40);  // the class kept its share, no more
    EXPECT_EQ(after.fromHeap + after.reused - before.fromHeap - before.reused, many);
  }
}

// Blocks reserved ahead are what a crowd of sequences later runs in: none of
// them goes to the heap then. A reserve is a floor, not a second helping.
TEST_F(FramePoolTest, AReservedClassServesACrowdWithoutTheHeap) {
  const std::size_t size = FramePool::kClassBytes * 3;
  FramePool::Reserve(size, 40);
  ASSERT_GE(FramePool::kept(size), 40u);
  const std::size_t kept = FramePool::kept(size);
  FramePool::Reserve(size, 10);
  EXPECT_EQ(FramePool::kept(size), kept);
  const FramePool::Counts before = FramePool::counts();
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i) blocks.push_back(FramePool::Allocate(size - 8));
  EXPECT_EQ(FramePool::counts().fromHeap - before.fromHeap, 0);
  for (void* b : blocks) FramePool::Release(b, size - 8);
  EXPECT_EQ(FramePool::kept(size), kept);
}

TEST_F(FramePoolTest, AFrameLargerThanAnyClassComesFromTheHeapAndRuns) {
  const long tooLarge = FramePool::counts().tooLarge;
  counter.StartSequence("Large", counter.Large());
  counter.StartSequence("Large", counter.Large());
  Frames(1);
  EXPECT_EQ(counter.ended, 6);
  EXPECT_EQ(FramePool::counts().tooLarge - tooLarge, 2);
}

}  // namespace
