// The player's status operations and queries, as the match controller uses them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"
#include "input/ARInputController.h"
#include "game/GameEventManager.h"
#include "play/PlayerController.h"
#include "support/WorldFixture.h"

namespace {

// Player changes in the order they were raised. The listener is a plain function, so the list is
// global and SetUp empties it for each test.
std::vector<PlayerIndex> gRaised;
void NoteIndex(PlayerIndex index) { gRaised.push_back(index); }

class Player : public test::WorldFixture {
 protected:
  // The input controller and both cursor images exist before the player controller is added.
  // NoteIndex subscribes last, so nothing raised during set-up ends up in the list.
  void SetUp() override {
    GameEventManager::ClearAll();
    PlayerController::ResetClassState();
    ARInputController::ResetClassState();
    gRaised.clear();
    world.CreateObject("ARInputController").Add<ARInputController>();
    cursor = &world.CreateObject("Cursor").Add<engine::Image>();
    progress = &world.CreateObject("CursorProgress").Add<engine::Image>();
    player = &world.CreateObject("PlayerController").Add<PlayerController>();
    GameEventManager::onPlayerIndexChange.Subscribe(GameEventManager::OnPlayerIndexChange::Of<&NoteIndex>());
  }
  // Hub and class state outlive the world, so they are cleared here or the next test would start
  // with them.
  void TearDown() override {
    GameEventManager::ClearAll();
    PlayerController::ResetClassState();
    ARInputController::ResetClassState();
  }
  // Bundles the five answers so that each case checks them all together, including those that must
  // be false.
  struct Queries {
    bool playing, single, two, ready, switching;
    friend bool operator==(const Queries&, const Queries&) = default;
  };
  Queries Ask() const {
    return {player->IsPlaying(), player->IsPlayingSingle(), player->IsPlayingTwo(), player->IsReady(),
            player->IsSwitchingPlayer()};
  }
  PlayerController* player = nullptr;
  engine::Image* cursor = nullptr;
  engine::Image* progress = nullptr;
};

TEST_F(Player, QueriesFollowStatusAndMode) {
  struct Case {
    PlayStatus status;
    int mode;
    Queries expected;
  };
  // Mode 0 is single player and mode 1 is two players. Playing needs Start, whatever the mode, and
  // the mode then decides which of the two narrower queries is true. SwitchPlayer counts as
  // switching only in mode 1, because a single player has nobody to switch to.
  const std::vector<Case> cases = {
      {PlayStatus::Start, 0, {true, true, false, false, false}},
      {PlayStatus::Start, 1, {true, false, true, false, false}},
      {PlayStatus::Wait, 1, {false, false, false, false, false}},
      {PlayStatus::Pause, 0, {false, false, false, false, false}},
      {PlayStatus::SwitchPlayer, 1, {false, false, false, false, true}},
      {PlayStatus::SwitchPlayer, 0, {false, false, false, false, false}},
      {PlayStatus::Ready, 1, {false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    // One controller runs through the cases without a reset: TogglePlay takes each status from any
    // other.
    player->TogglePlay(c.status, c.mode);
    EXPECT_EQ(player->GetPlayStatus(), c.status);
    EXPECT_EQ(player->GetPlayMode(), c.mode);
    EXPECT_TRUE(Ask() == c.expected) << static_cast<int>(c.status) << "/" << c.mode;
  }
}

// Two conditions return the turn to the first player: the status Start, or mode 0 with any status.
// SwitchPlayer also sets the status to Start but keeps the player it was given.
TEST_F(Player, TogglePlayResetsThePlayerOnlyWhenANewTurnOrderStarts) {
  player->SwitchPlayer(PlayerIndex::Player_2);
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_2);
  EXPECT_EQ(player->GetPlayStatus(), PlayStatus::Start);
  // Drops the change raised by the first SwitchPlayer, so the final list holds only what follows.
  gRaised.clear();
  player->TogglePlay(PlayStatus::Wait, 1);  // two players, not starting: kept
  player->TogglePlay(PlayStatus::SwitchPlayer, 1);
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_2);
  EXPECT_TRUE(gRaised.empty());
  player->TogglePlay(PlayStatus::Start, 1);
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_1);
  // Moves away from the first player again; otherwise the reset in single-player mode would have
  // nothing to show.
  player->SwitchPlayer(PlayerIndex::Player_2);
  player->TogglePlay(PlayStatus::Wait, 0);  // single player: always reset
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_1);
  // One entry each for the two-player start, the switch and the single-player reset; the two calls
  // that kept the player raised none.
  EXPECT_EQ(gRaised, (std::vector<PlayerIndex>{PlayerIndex::Player_1, PlayerIndex::Player_2, PlayerIndex::Player_1}));
}

TEST_F(Player, PauseReadyAndContinue) {
  engine::SceneObject& hand = world.CreateObject("Hand");
  // Placed before Config, which records where the hand is at that moment as its initial location.
  hand.transform().SetPosition({0.1f, -0.2f, -2.0f});
  engine::SceneObject& spawn = world.CreateObject("DartSpawn");
  player->Config(&hand, &spawn);
  EXPECT_EQ(player->GetHandObj(), &hand);
  EXPECT_EQ(player->GetDartSpawnTrans(), &spawn);
  EXPECT_EQ(player->GetHandInitLoc(), hand.transform().position());

  player->TogglePlay(PlayStatus::Wait, 1);
  // ReadyPlay takes no mode and keeps the current one, here 1.
  player->ReadyPlay();
  EXPECT_EQ(player->GetPlayStatus(), PlayStatus::Ready);
  EXPECT_EQ(player->GetPlayMode(), 1);
  // Hidden by the test so that showing it again can be credited to the next call; the same is done
  // before ContinuePausePlay.
  hand.SetActive(false);
  player->TogglePlay(PlayStatus::Start, 1);
  EXPECT_TRUE(hand.activeSelf());  // play shows the hand
  player->PausePlay();
  EXPECT_EQ(player->GetPlayStatus(), PlayStatus::Pause);
  hand.SetActive(false);
  player->ContinuePausePlay();
  EXPECT_EQ(player->GetPlayStatus(), PlayStatus::Start);
  EXPECT_TRUE(hand.activeSelf());
  player->TogglePlay(PlayStatus::Wait, 1);
  EXPECT_TRUE(hand.activeSelf());  // nothing hides it
  // Goes from Wait to Start without naming a mode. IsPlayingTwo holds only with Start and mode 1,
  // so one query confirms both.
  player->ContinuePlay();
  EXPECT_TRUE(player->IsPlayingTwo());
}

TEST_F(Player, TheCursorShowsTheCrosshairOnlyWhileAiming) {
  // Gives an empty name when no sprite is set, so a missing sprite fails the comparison instead of
  // dereferencing null.
  const auto sprite = [&] { return cursor->sprite ? cursor->sprite->name() : std::string(); };
  // A fill other than zero, so leaving it alone and clearing it give different results below.
  progress->SetFillAmount(0.7f);
  player->ReadyPlay();
  EXPECT_TRUE(cursor->enabled());
  EXPECT_EQ(sprite(), "crosshair");
  EXPECT_FALSE(progress->object().activeSelf());
  EXPECT_EQ(progress->fill(), 0.7f);  // aiming leaves the dwell fill alone
  player->PausePlay();
  EXPECT_FALSE(cursor->enabled());
  EXPECT_EQ(sprite(), "hand3");
  EXPECT_EQ(progress->fill(), 0.0f);
  // Switching player also sets the status to Start, which brings the cursor back after the pause.
  player->SwitchPlayer(PlayerIndex::Player_2);
  EXPECT_TRUE(cursor->enabled());
  player->TogglePlay(PlayStatus::Wait, 1);
  EXPECT_FALSE(cursor->enabled());
}

}  // namespace
