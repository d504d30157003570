/*
 * Feeds raw contacts to a TouchTracker and checks the touches it reports when a frame ends. Calls
 * to down, move and up gather changes, and endFrame turns them into one phase per touch, so
 * results depend on where frame() is called. The contact numbers are the caller's own, while
 * fingerId is a small number the tracker hands out.
 */
#include "desktop/TouchTracker.h"

#include <gtest/gtest.h>

using desktop::Touch;
using desktop::TouchPhase;
using desktop::TouchTracker;

namespace {

// Calling this advances the tracker, so even a bare frame(t) with its result dropped matters: it
// uses up a phase.
std::vector<Touch> frame(TouchTracker& t) {
  std::vector<Touch> out;
  t.endFrame(out);
  return out;
}

}  // namespace

TEST(TouchTracker, PhasesFollowOneContactThroughItsLife) {
  TouchTracker t;
  t.down(7, {10, 20}, true);
  auto f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Began);
  EXPECT_EQ(f[0].position, glm::vec2(10, 20));
  EXPECT_EQ(f[0].fingerId, 0);
  EXPECT_TRUE(f[0].fromMouse);

  f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(f[0].deltaPosition, glm::vec2(0));

  // From (10, 20) to (15, 12) in two steps, reported as one move of (5, -8).
  t.move(7, {13, 16});
  t.move(7, {15, 12});
  f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Moved);
  EXPECT_EQ(f[0].deltaPosition, glm::vec2(5, -8));  // summed over the frame

  t.up(7, {15, 12});
  f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(frame(t).empty());
  EXPECT_FALSE(t.active());
}

TEST(TouchTracker, QuickTapWithinOneFrameIsNotLost) {
  TouchTracker t;
  t.down(1, {5, 5}, false);
  // A touch shows one phase per frame, so the release waits: Began now, Ended in the next frame.
  t.up(1, {5, 5});
  auto f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Began);
  f = frame(t);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(frame(t).empty());

  // A second tap in the same frame as the first one's release is a new touch.
  t.down(1, {1, 1}, false);
  frame(t);
  t.up(1, {1, 1});
  t.down(1, {2, 2}, false);
  f = frame(t);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].phase, TouchPhase::Ended);
  EXPECT_EQ(f[1].phase, TouchPhase::Began);
  // The ending touch still holds its id during this frame, so the new one needs another, though
  // both are contact 1.
  EXPECT_NE(f[0].fingerId, f[1].fingerId);
}

TEST(TouchTracker, FingerIdsAreLowestFreeAndStable) {
  TouchTracker t;
  t.down(100, {0, 0}, false);
  t.down(200, {0, 0}, false);
  auto f = frame(t);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].fingerId, 0);
  EXPECT_EQ(f[1].fingerId, 1);
  t.up(100, {0, 0});
  // Reports the Ended phase and so frees id 0 before the next contact arrives.
  frame(t);
  t.down(300, {0, 0}, false);  // reuses id 0; the second finger keeps 1
  f = frame(t);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].fingerId, 0);
  EXPECT_EQ(f[0].phase, TouchPhase::Began);
  EXPECT_EQ(f[1].fingerId, 1);
  EXPECT_EQ(f[1].phase, TouchPhase::Stationary);
}

TEST(TouchTracker, UnknownContactsAndCancelling) {
  TouchTracker t;
  t.move(9, {1, 1});
  t.up(9, {1, 1});
  EXPECT_TRUE(frame(t).empty());

  t.down(1, {0, 0}, false);
  t.down(2, {0, 0}, true);
  frame(t);
  t.cancelAll();  // the window lost focus
  const auto f = frame(t);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].phase, TouchPhase::Ended);
  EXPECT_EQ(f[1].phase, TouchPhase::Ended);
  EXPECT_TRUE(frame(t).empty());
}
