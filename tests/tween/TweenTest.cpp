// Tweens of canvas controls: the eases' curves, timing against game time,
// completion callbacks and kills.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "support/WorldFixture.h"
#include "tween/Tween.h"
#include "tween/Tweener.h"

namespace {

using engine::vec2;
using engine::vec3;
using tween::Ease;

TEST(Ease, EachCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  struct Case {
    Ease ease;
    float mid;  // progress at half the duration
  } cases[] = {
      {Ease::Linear, 0.5f},
      {Ease::OutQuad, 0.75f},
      {Ease::OutBack, 1.0876975f},    // 1 + 2.70158 * (-0.5)^3 + 1.70158 * 0.5^2
      {Ease::OutElastic, 1.015625f},  // 1 + 2^-5 * sin(4.25 * 2pi / 3)
  };
  for (const Case& c : cases) {
    const int e = static_cast<int>(c.ease);
    EXPECT_EQ(tween::Evaluate(c.ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(tween::Evaluate(c.ease, 1.0f), 1.0f) << e;
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.mid, 1e-5f) << e;
    EXPECT_EQ(tween::Evaluate(c.ease, -3.0f), 0.0f) << e;  // outside 0..1 holds the ends
    EXPECT_EQ(tween::Evaluate(c.ease, 7.0f), 1.0f) << e;
  }
  EXPECT_EQ(tween::kDefaultEase, Ease::OutQuad);
  // Out-back rises past the end and comes back to it.
  EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

class TweenTest : public test::WorldFixture {
 protected:
  TweenTest() {
    auto& canvas = world.CreateObject("CanvasGame").Add<engine::Canvas>();
    image = &world.CreateObject("Fade", &canvas.object()).Add<engine::Image>();
    text = &world.CreateObject("Score", &canvas.object()).Add<engine::Text>();
  }
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(TweenTest, AlphaFollowsTheEaseAndCompletesOnceAtTheEnd) {
  image->color.a = 0.0f;
  int completions = 0;
  tween::Alpha(*image, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    seen.push_back(image->color.a);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tween::Tweener::Of(world).RunningCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndGameTimeScaleSlowsIt) {
  text->color.a = 1.0f;
  tween::Alpha(*text, 0.0f, 1.0f);
  Frames(2);  // half way
  EXPECT_FLOAT_EQ(text->color.a, 0.25f);  // 1 - 0.75
  world.SetTimeScale(0.5f);
  Frames(2);  // a quarter more
  EXPECT_FLOAT_EQ(text->color.a, 1.0f - tween::Evaluate(Ease::OutQuad, 0.75f));
}

class Waiter : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Waiter)
 public:
  bool done = false;
  engine::Sequence Wait(float s) {
    co_await engine::WaitSeconds{s};
    done = true;
  }
};

TEST_F(TweenTest, EndsInTheSameFrameAsAWaitOfTheSameLength) {
  auto& waiter = image->object().Add<Waiter>();
  bool completed = false;
  Frames(1);  // start mid-game, from a sequence's point of view too
  waiter.StartSequence("Wait", waiter.Wait(0.6f));
  tween::ScaleY(*image, 0.0f, 0.6f).SetEase(Ease::OutElastic).OnComplete([&] {
    completed = true;
    EXPECT_TRUE(waiter.done);  // the sequences were resumed first
  });
  Frames(2);
  EXPECT_FALSE(completed);
  Frames(1);  // 0.75 s later
  EXPECT_TRUE(completed);
  EXPECT_EQ(image->transform().localScale, vec3(1, 0, 1));
}

TEST_F(TweenTest, ScaleAllAxesOrOneAndAnchoredPosition) {
  image->anchoredPosition = {-140, 139};
  image->SetLocalScale({1, 2, 3});
  tween::Scale(*image, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  tween::ScaleX(*text, 4.0f, 0.5f).SetEase(Ease::Linear);
  tween::AnchoredPosition(*image, {-160, 139}, 0.5f).SetEase(Ease::OutBack);
  Frames(1);
  EXPECT_EQ(image->localScale(), vec3(0.5f, 1.0f, 1.5f));
  EXPECT_EQ(text->localScale(), vec3(2.5f, 1, 1));
  EXPECT_LT(image->anchoredPosition.x, -160.0f);  // out-back overshoots before it settles
  Frames(1);
  EXPECT_EQ(image->localScale(), vec3(0));
  EXPECT_EQ(image->anchoredPosition, vec2(-160, 139));
}

TEST_F(TweenTest, AKilledTweenNeverCallsBackAndStopsWhereItWas) {
  image->color.a = 0.0f;
  int calls = 0;
  tween::Tween pop = tween::AnchoredPosition(*image, {100, 0}, 0.5f).OnComplete([&] { ++calls; });
  tween::Tween fade = tween::Alpha(*image, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  Frames(1);
  pop.Kill();
  fade.Kill();
  fade.Kill();  // twice is harmless
  EXPECT_FALSE(pop.IsActive());
  Frames(8);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(image->color.a, 0.25f);
  EXPECT_EQ(tween::Tweener::Of(world).RunningCount(), 0);

  // Killing from a completion: a later tween of the same frame is stopped too.
  tween::Tween second;
  tween::Alpha(*image, 0.0f, 0.25f).OnComplete([&] { second.Kill(); });
  second = tween::Alpha(*text, 0.0f, 0.25f).OnComplete([&] { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenAndADestroyedTargetEndsQuietly) {
  // A fade through black: in, then out from the completion.
  image->color.a = 0.0f;
  bool black = false, clear = false;
  tween::Alpha(*image, 1.0f, 0.4f).OnComplete([&] {
    black = true;
    tween::Alpha(*image, 0.0f, 0.4f).OnComplete([&] { clear = true; });
  });
  Frames(2);  // 0.5 s
  EXPECT_TRUE(black);
  EXPECT_EQ(image->color.a, 1.0f);
  Frames(2);
  EXPECT_TRUE(clear);
  EXPECT_EQ(image->color.a, 0.0f);

  bool called = false;
  tween::Tween t = tween::Alpha(*text, 0.0f, 1.0f).OnComplete([&] { called = true; });
  world.Destroy(text->object());
  Frames(6);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroOrBadDurationsCompleteOnTheNextAdvance) {
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    image->color.a = 0.0f;
    bool done = false;
    tween::Alpha(*image, 1.0f, duration).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_TRUE(done) << duration;
    EXPECT_EQ(image->color.a, 1.0f);
  }
}

TEST_F(TweenTest, KillTweensOfAControlLeavesOthersRunning) {
  int calls = 0;
  tween::Alpha(*image, 0.0f, 0.5f).OnComplete([&] { calls += 1; });
  tween::ScaleY(*image, 0.0f, 0.5f).OnComplete([&] { calls += 10; });
  tween::Alpha(*text, 0.0f, 0.5f).OnComplete([&] { calls += 100; });
  tween::KillTweensOf(*image);
  Frames(3);
  EXPECT_EQ(calls, 100);
}

}  // namespace

namespace {

// A tween's slot is used again once it has ended; a handle kept from the
// tween that held it before is stale and changes nothing of the new one.
TEST_F(TweenTest, AStaleHandleDoesNothingToTheTweenNowInItsSlot) {
  int oldCalls = 0, newCalls = 0;
  tween::Tween old = tween::Alpha(*image, 0.0f, 0.25f).OnComplete([&] { ++oldCalls; });
  Frames(1);  // ended and freed
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(oldCalls, 1);
  const std::size_t slots = tween::Tweener::Of(world).SlotCount();
  image->color.a = 0.0f;
  tween::Tween fresh = tween::Alpha(*image, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++newCalls; });
  EXPECT_EQ(tween::Tweener::Of(world).SlotCount(), slots);  // the same slot, used again
  old.SetEase(Ease::OutElastic).OnComplete([&] { ++oldCalls; });
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Frames(2);
  EXPECT_EQ(image->color.a, 0.5f);  // still linear, still running
  Frames(2);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(oldCalls, 1);
}

// A handle that outlives the world's tweens is harmless too.
TEST(TweenHandle, OutlivingItsWorldIsHarmless) {
  tween::Tween kept;
  {
    engine::World world;
    auto& canvas = world.CreateObject("CanvasGame").Add<engine::Canvas>();
    auto& image = world.CreateObject("Image", &canvas.object()).Add<engine::Image>();
    kept = tween::Alpha(image, 0.0f, 1.0f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.SetEase(Ease::Linear).OnComplete([] {});
  kept.Kill();
}

// Completions that capture more than a tween's room are held on the heap
// and called all the same; small ones stay in the room.
TEST_F(TweenTest, CompletionsTooLargeForTheRoomStillRunOnce) {
  std::array<int, 64> big{};
  big[63] = 7;
  int sum = 0;
  tween::Callback large = [big, &sum] { sum += big[63]; };
  tween::Callback small = [&sum] { sum += 1; };
  EXPECT_TRUE(large.onHeap());
  EXPECT_FALSE(small.onHeap());
  tween::Alpha(*image, 0.0f, 0.25f).OnComplete(std::move(large));
  tween::Alpha(*text, 0.0f, 0.25f).OnComplete(std::move(small));
  tween::Alpha(*image, 1.0f, 0.25f).OnComplete(std::function<void()>());  // an empty one is none
  Frames(2);
  EXPECT_EQ(sum, 8);
}

}  // namespace
