// Scoring, turns, rounds, timers and winners of both modes, played through
// the hub's dartReachBoard as the darts report their landings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchFixture.h"

namespace {

using test::Landing;

class MatchRules : public test::MatchFixture {
 protected:
  // Frames until the dart camera is the current one, or -1 within `limit`.
  int FramesUntilDartCam(int limit = 20) { return FramesUntilCam(cams[3], limit); }
  void Throw(const std::vector<int>& scores) {
    for (int s : scores) Land(s);
  }
};

struct TurnCase {
  const char* name;
  int target;
  std::vector<Landing> landings;
  int remainder;
  int collect;
  bool bust;
  PlayStatus status;
  int replayFrames;  // frames of 0.25 s until the replay; -1: none
};

TEST_F(MatchRules, TwoPlayerTurnsScoreBustAndFinish) {
  const std::vector<TurnCase> cases = {
      {"bust restores the remainder", 40, {{20, FieldType::SINGLE}, {25, FieldType::BULLSEYE}}, 40, 45, true,
       PlayStatus::SwitchPlayer, 8},
      {"a single finishes exactly", 20, {{20, FieldType::SINGLE}}, 0, 20, false, PlayStatus::Wait, 4},
      {"a double of 2 finishes", 2, {{2, FieldType::DOUBLE}}, 0, 2, false, PlayStatus::Wait, 4},
      {"3 at 2 busts", 2, {{3, FieldType::SINGLE}}, 2, 3, true, PlayStatus::SwitchPlayer, 8},
      {"three darts end the turn", 301, {{20}, {60, FieldType::TRIPLE}, {20}}, 201, 100, false,
       PlayStatus::SwitchPlayer, 4},
      {"misses count as darts", 301, {{0}, {0, FieldType::WIRE}, {0}}, 301, 0, false, PlayStatus::SwitchPlayer, 4},
      {"two darts: the turn goes on", 301, {{20}, {5}}, 276, 25, false, PlayStatus::Start, -1},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    configure = [&](GameMain& g) { g.TargetScore_TwoMode = c.target; };
    Build();
    StartTwo();
    for (const Landing& l : c.landings) Land(l.score, l.type);
    EXPECT_EQ(game->GetPlayerScore_1(), c.remainder);
    EXPECT_EQ(game->GetPlayerScore_2(), c.target);
    EXPECT_EQ(ui().GetCurrentPlayerScore(), c.remainder);  // the display was given the remainder
    EXPECT_EQ(game->GetCollectScore(), c.collect);
    EXPECT_EQ(game->GetbBombDart(), c.bust);
    EXPECT_EQ(player().GetPlayStatus(), c.status);
    EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_1);
    EXPECT_EQ(game->GetFireCount(), c.replayFrames < 0 ? static_cast<int>(c.landings.size()) : 0);
    EXPECT_EQ(FramesUntilDartCam(12), c.replayFrames);
  }
}

TEST_F(MatchRules, AFinishByPlayerOneEndsTheMatchBeforePlayerTwoThrows) {
  configure = [](GameMain& g) { g.TargetScore_TwoMode = 60; };
  Build();
  StartTwo();
  Land(60, FieldType::TRIPLE);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
  ASSERT_EQ(FramesUntilDartCam(), 4);
  // The replay is the closing one: the win glide, then straight to the end camera.
  const auto& rig = *cams[3]->object().Get<DartCameraControl>();
  EXPECT_EQ(rig.GetMoveData().StartOffset, rig.MoveDataWin.StartOffset);
  EXPECT_GT(FramesUntilCam(cams[1], 200), 140);  // after the glide
  EXPECT_TRUE(game->player1Win());
  EXPECT_FALSE(game->player2Win());
}

TEST_F(MatchRules, RoundsEndTheMatchOnlyAtTheConfiguredCount) {
  struct Case {
    int rounds;
    int played;  // full rounds played before the check
    bool over;
  };
  for (const Case c : {Case{11, 11, true}, Case{11, 10, false}, Case{2, 2, true}, Case{0, 13, false}}) {
    SCOPED_TRACE("RoundCount_Double " + std::to_string(c.rounds) + ", " + std::to_string(c.played) + " rounds");
    Fresh();
    configure = [&](GameMain& g) { g.RoundCount_Double = c.rounds; };
    Build();
    StartTwo();
    for (int round = 0; round < c.played; ++round) {
      for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
        EXPECT_EQ(game->GetCurPlayerIndex(), turn == 0 ? PlayerIndex::Player_1 : PlayerIndex::Player_2);
        Throw({1, 1, 1});
        if (round + 1 < c.played || turn == 0 || !c.over) {
          EXPECT_EQ(player().GetPlayStatus(), PlayStatus::SwitchPlayer);
          HandOver();
        }
      }
    }
    EXPECT_EQ(game->GetRoundCount(), c.played);
    if (c.over) {
      EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
      EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_1);
      ASSERT_EQ(FramesUntilDartCam(), 4);
      const auto& rig = *cams[3]->object().Get<DartCameraControl>();
      EXPECT_EQ(rig.GetMoveData().StartOffset, rig.MoveDataWin.StartOffset);
      EXPECT_TRUE(game->player1Win());  // equal remainders: a draw
      EXPECT_TRUE(game->player2Win());
    } else {
      // Still playing: a finish is the only way out.
      EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
      Throw({301 - 3 * c.played});
      EXPECT_EQ(game->GetPlayerScore_1(), 0);
      EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
    }
  }
}

TEST_F(MatchRules, WinnerFlagsAfterTheLastRound) {
  struct Case {
    std::vector<int> p1, p2;
    bool p1Win, p2Win;
  };
  const std::vector<Case> cases = {
      {{60, 20, 20}, {60, 20, 20}, true, true},   // 201 : 201, a draw
      {{60, 21, 20}, {60, 20, 20}, true, false},  // 200 : 201
      {{60, 20, 20}, {60, 21, 20}, false, false}, // 201 : 200, player 2 wins
  };
  for (const Case& c : cases) {
    Fresh();
    configure = [](GameMain& g) { g.RoundCount_Double = 1; };
    Build();
    StartTwo();
    Throw(c.p1);
    HandOver();
    Throw(c.p2);
    EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
    EXPECT_EQ(game->player1Win(), c.p1Win);
    EXPECT_EQ(game->player2Win(), c.p2Win);
    // The end camera puts player 1's avatar on the winner's spot on a win or draw.
    ASSERT_EQ(FramesUntilDartCam(), 4);
    ASSERT_GT(FramesUntilCam(cams[1], 200), 0);
    EXPECT_TRUE(endAvatars[0]->activeSelf());
    EXPECT_TRUE(endAvatars[1]->activeSelf());
    const float winnerX = -1.0f;
    EXPECT_EQ(endAvatars[0]->transform().position().x == winnerX, c.p1Win);
    EXPECT_EQ(endAvatars[1]->transform().position().x == winnerX, !c.p1Win);
  }
}

TEST_F(MatchRules, PlayerTwoFinishingWinsWithNeitherFlag) {
  configure = [](GameMain& g) { g.TargetScore_TwoMode = 50; };
  Build();
  StartTwo();
  Throw({10, 10, 10});
  HandOver();
  Throw({50});
  EXPECT_EQ(game->GetPlayerScore_2(), 0);
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_1);
  EXPECT_FALSE(game->player1Win());
  EXPECT_FALSE(game->player2Win());
}

TEST_F(MatchRules, SinglePlayerCollectsAndEndsAtOnceOnTheThirdDart) {
  Build();
  StartSingle();
  Throw({20, 60});
  EXPECT_EQ(game->GetPlayerScore_1(), 80);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
  Throw({5});
  EXPECT_EQ(game->GetPlayerScore_1(), 85);
  EXPECT_EQ(ui().GetCurrentPlayerScore(), 85);
  EXPECT_EQ(game->GetFireCount(), 0);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
  EXPECT_EQ(GameMain::CurrentCam, cams[1]);  // no replay
  EXPECT_TRUE(game->player1Win());
  EXPECT_FALSE(input->bARSessionEnable);  // the end camera pauses the session
}

TEST_F(MatchRules, TimersRunOnlyWhilePlaying) {
  configure = [](GameMain& g) {
    g.RoundTime_Single = 2.0f;
    g.RoundDartCount_Single = 5;
  };
  Build();
  Frames(1);
  GameEventManager::closeTutorial(MenuIdentifier::TutorialModeOne);
  EXPECT_EQ(game->GetSingleLeftTime(), 2.0f);
  GameEventManager::startCamEnd();  // ready countdown: the clock stands
  Frames(4);
  EXPECT_EQ(game->GetSingleLeftTime(), 2.0f);
  GameEventManager::readyEnd();
  Frames(2);
  EXPECT_EQ(game->GetSingleLeftTime(), 1.5f);
  Land(20);
  GameEventManager::pauseGame();  // paused: the clock stands
  Frames(4);
  EXPECT_EQ(game->GetSingleLeftTime(), 1.5f);
  game->OnClickClosePauseButton(nullptr);
  Frames(5);
  EXPECT_EQ(game->GetSingleLeftTime(), 0.25f);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
  Frames(1);  // time is up: the last dart is replayed, then the match ends
  EXPECT_EQ(game->GetSingleLeftTime(), 0.0f);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Wait);
  EXPECT_EQ(GameMain::CurrentCam, cams[3]);
  EXPECT_EQ(game->GetLastHitFieldType(), FieldType::UNKNOWN);
  EXPECT_EQ(game->GetLastHitScore(), 0);
  Frames(4);
  EXPECT_EQ(game->GetSingleLeftTime(), 0.0f);  // stopped
}

TEST_F(MatchRules, ATurnThatTimesOutReplaysTheBoardWhenNoDartLanded) {
  configure = [](GameMain& g) { g.TurnTime_Two = 1.0f; };
  Build();
  StartTwo();
  EXPECT_EQ(game->GetTwoLeftTime(), 1.0f);
  Frames(3);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::Start);
  Frames(1);
  EXPECT_EQ(player().GetPlayStatus(), PlayStatus::SwitchPlayer);
  EXPECT_EQ(game->GetRoundCount(), 0);
  ASSERT_EQ(FramesUntilDartCam(), 4);
  const auto& rig = *cams[3]->object().Get<DartCameraControl>();
  const engine::vec3 expected = board->transform().position() + rig.MoveDatas[0].StartOffset;
  EXPECT_EQ(rig.GetMoveStart(), expected);
  // The next player's turn starts with a full turn time.
  HandOver();
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2);
  EXPECT_EQ(game->GetTwoLeftTime(), 1.0f);
}

// A dart still in flight when its turn runs out lands in the next player's
// time. It once went to player 1's remainder, because in the last round the
// time-out makes player 1 current at once; now it counts for nobody.
TEST_F(MatchRules, ADartLandingAfterItsTurnEndedScoresForNobody) {
  struct Case {
    const char* what;
    int rounds;                  // RoundCount_Double
    PlayStatus afterTimeOut;     // the player's status once the clock ran out
  } cases[] = {
      {"last round", 1, PlayStatus::Wait},
      {"mid match", 5, PlayStatus::SwitchPlayer},
  };
  for (const Case& c : cases) {
    Fresh();
    configure = [&](GameMain& g) {
      g.TurnTime_Two = 1.0f;
      g.RoundCount_Double = c.rounds;
    };
    Build();
    StartTwo();
    for (int i = 0; i < 3; ++i) Land(20);
    HandOver();
    ASSERT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2) << c.what;
    Land(5);  // player 2's first dart
    Frames(8);  // the clock runs out with the second dart in the air
    ASSERT_EQ(player().GetPlayStatus(), c.afterTimeOut) << c.what;
    const int fireCount = game->GetFireCount();
    Land(60, FieldType::TRIPLE);
    EXPECT_EQ(game->GetPlayerScore_1(), 241) << c.what;
    EXPECT_EQ(game->GetPlayerScore_2(), 296) << c.what;
    EXPECT_EQ(game->GetFireCount(), fireCount) << c.what;
    EXPECT_EQ(player().GetPlayStatus(), c.afterTimeOut) << c.what;
    EXPECT_TRUE(log.Contains("onDartReachBoard: the dart's turn has ended; not scored")) << c.what;
  }
}

}  // namespace
