// A frame of the whole game scene in play allocates nothing once every list
// has its size: counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "engine/Log.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/MatchFixture.h"
#include "support/WorldFixture.h"
#include "support/CountingAllocator.h"

namespace {

class GameFrameAllocation : public test::WorldFixture {
 protected:
  void SetUp() override { test::ResetGameClassState(); }
  void TearDown() override { test::ResetGameClassState(); }
  void Frame() {
    Frames(1, 1.0f / 60.0f);
    world.input().BeginFrame();
  }
};

// A player aiming with the body (the crosshair over the board, the hand
// following), and a finger moving about: body input, gestures, cursor,
// hand, board-range ray, match timer, canvas and animators.
TEST_F(GameFrameAllocation, AFrameInPlayAllocatesNothing) {
  const engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  app::RegisterGameTypes(world.types());
  ASSERT_TRUE(world.LoadScene("DartsGame").ok);
  ar::PerformerScript script;
  script.Then(ar::act::Stand{1.0}).Then(ar::act::PointCursor{.viewport = {0.5f, 0.46f}, .hold = 1e9, .reach = 0.6});
  world.FindFirst<ARInputController>()->Session()->SetSource(
      std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(script))));
  Frame();
  ASSERT_TRUE(app::StartMatchNow(world, 0));
  for (int i = 0; i < 300; ++i) Frame();
  PlayerController& player = *PlayerController::Instance();
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_GT(player.GetCursorImage()->color.a, 0.99f);  // the cursor is over the board

  const long before = test::AllocationCount();
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(test::AllocationCount() - before, 0);
  // Touches while the body plays (the hand drives the cursor; the finger's
  // phases are still read).
  world.input().TouchDown(0, {10.0f, 10.0f});
  Frame();
  const long withTouch = test::AllocationCount();
  for (int i = 0; i < 60; ++i) {
    world.input().TouchMove(0, {10.0f + static_cast<float>(i), 10.0f});
    Frame();
  }
  EXPECT_EQ(test::AllocationCount() - withTouch, 0);
  engine::Log::SetSink(previous);
}

}  // namespace
