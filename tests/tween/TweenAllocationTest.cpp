// Advancing running tweens allocates nothing: a frame with a hundred fades
// and slides in flight costs no heap. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "support/WorldFixture.h"
#include "tween/Tween.h"
#include "tween/Tweener.h"
#include "support/CountingAllocator.h"

namespace {

class TweenAllocation : public test::WorldFixture {};

TEST_F(TweenAllocation, AdvancingRunningTweensAllocatesNothing) {
  auto& canvas = world.CreateObject("CanvasGame").Add<engine::Canvas>();
  for (int i = 0; i < 50; ++i) {
    auto& image = world.CreateObject("Image", &canvas.object()).Add<engine::Image>();
    tween::Alpha(image, 0.0f, 100.0f).SetEase(tween::Ease::OutElastic);
    tween::AnchoredPosition(image, {100.0f, 0.0f}, 100.0f);
  }
  Frames(2);
  const long before = test::AllocationCount();
  Frames(60);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(tween::Tweener::Of(world).RunningCount(), 100);
}

// Starting tweens with completions that capture a reference and a few
// numbers, as the score pop-up does on every landing, reuses the slots of
// tweens that ended: once warm, nothing is allocated.
TEST_F(TweenAllocation, StartingTweensWithCompletionsReusesTheirRoom) {
  auto& canvas = world.CreateObject("CanvasGame").Add<engine::Canvas>();
  auto& image = world.CreateObject("Image", &canvas.object()).Add<engine::Image>();
  engine::Ref<engine::Image> self = &image;
  int completed = 0;
  auto pop = [&](int round) {
    for (int i = 0; i < 20; ++i)
      tween::AnchoredPosition(image, {static_cast<float>(round), 0.0f}, 0.1f)
          .OnComplete([self, round, i, &completed] { completed += self && round >= 0 && i >= 0 ? 1 : 0; });
  };
  pop(0);
  Frames(1);  // warm: the slots exist, and are free again
  const long before = test::AllocationCount();
  for (int round = 1; round <= 10; ++round) {
    pop(round);
    Frames(1);
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(completed, 11 * 20);
}

}  // namespace
