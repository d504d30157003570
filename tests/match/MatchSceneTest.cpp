// The DartsGame scene file itself: a two-player turn runs from the mode's
// tutorial through the real fly-in, replay glide, role camera and change of
// player, with only the inputs raised by hand.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "match/MatchFixture.h"

namespace {

class MatchScene : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::ResetGameClassState();
    app::RegisterGameTypes(world.types());
    const engine::SceneLoadResult loaded = world.LoadScene("DartsGame");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    game = world.FindFirst<GameMain>();
    ASSERT_NE(game, nullptr);
  }
  void TearDown() override { test::ResetGameClassState(); }

  engine::Camera* Cam(const char* name) { return world.Find(name)->Get<engine::Camera>(); }
  // Frames of 1/60 s until `done`, at most `limit`; how many, or -1.
  template <class Done>
  int Until(Done done, int limit = 1200) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1, 1.0f / 60.0f);
      if (done()) return i;
    }
    return -1;
  }

  GameMain* game = nullptr;
  engine::LogCapture log;
};

TEST_F(MatchScene, ATwoPlayerTurnHandsOverToPlayerTwo) {
  Frames(1, 1.0f / 60.0f);
  EXPECT_EQ(GameMain::CurrentCam, Cam("StartCam"));
  GameEventManager::closeTutorial(MenuIdentifier::TutorialModeTwo);
  PlayerController& player = *PlayerController::Instance();
  // The fly-in animation ends in its fade, which raises startCamEnd.
  ASSERT_GT(Until([&] { return player.IsReady(); }), 60);
  EXPECT_EQ(GameMain::CurrentCam, Cam("GameCam"));
  // The ready countdown starts play 3.4 s after it opens.
  ASSERT_NEAR(Until([&] { return player.IsPlayingTwo(); }), 204, 2);
  engine::SceneObject* dart = world.Find("Avatars");  // any object serves as the landed dart
  for (int i = 0; i < 3; ++i) GameEventManager::dartReachBoard(dart, 20, FieldType::SINGLE, nullptr);
  EXPECT_EQ(game->GetPlayerScore_1(), 241);
  EXPECT_TRUE(player.IsSwitchingPlayer());
  // Replay, role camera, then the switch-player screen.
  ASSERT_GT(Until([] { return UIManager::Instance()->GetCurrentMenuIdentifier() == MenuIdentifier::SwitchPlayer; }),
            0);
  EXPECT_EQ(GameMain::CurrentCam, Cam("StartCam"));
  GameEventManager::switchPlayerInput();
  ASSERT_GT(Until([&] { return player.IsPlayingTwo(); }), 60);  // after the second fly-in
  EXPECT_EQ(player.GetCurrentPlayerIndex(), PlayerIndex::Player_2);
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2);
  EXPECT_EQ(GameMain::CurrentCam, Cam("GameCam"));
  EXPECT_EQ(game->GetTwoLeftTime(), game->TurnTime_Two);
  EXPECT_FALSE(log.ContainsPrefix("[Singleton]"));
}

}  // namespace
