// The play display and the small behaviours around play on the real game
// scene: the scores counting to their totals, the points pop-up, the time,
// the round, the pause ring, the stance hints, the picture sequence, the
// cursor's pulse and the parameters of translated texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "ar/Performer.h"
#include "ar/PerformerSource.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "match/GameMain.h"
#include "match/MatchFixture.h"
#include "play/PlayerController.h"
#include "support/GameScene.h"
#include "ui/CursorEffect.h"
#include "ui/DartLocalizeParameters.h"
#include "ui/DistanceNotifier.h"
#include "ui/TutorialNotifier.h"
#include "ui/UIManager.h"
#include "ui/UI_Play.h"

namespace {

namespace act = ar::act;

class PlayDisplay : public test::GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    Load("DartsGame");
    Frame();
    ui = UIManager::Instance();
    hud = ui->GetPlayScreen();
    ASSERT_NE(hud, nullptr);
  }
  // Frames of `step` seconds (exact in binary), collecting what a text shows
  // after each until it stops changing for a while.
  std::vector<std::string> Watch(const engine::Text& text, int frames, float step = 0.025f) {
    std::vector<std::string> seen{text.text};
    for (int i = 0; i < frames; ++i) {
      Frames(1, step);
      if (text.text != seen.back()) seen.push_back(text.text);
    }
    return seen;
  }
  engine::Text& TextAt(const char* path) { return *world.Find(path)->Get<engine::Text>(); }
  engine::SceneObject& At(const char* path) { return *world.Find(path); }
  void OpenPlay(int mode) { ui->SwithToMenu(MenuIdentifier::Playing, mode, true); }

  static constexpr const char* kScore1 = "CanvasGame/PlayMenu/Scores/Player1_ScorePanel/Player1_Score";
  static constexpr const char* kPopup = "CanvasGame/PlayMenu/Scores/Score_Add_Image";
  UIManager* ui = nullptr;
  UI_Play* hud = nullptr;
};

std::vector<std::string> Steps(int from, int to, int step) {
  std::vector<std::string> s{std::to_string(from)};
  for (int v = from; v != to;) {
    v = from < to ? std::min(v + step, to) : std::max(v - step, to);
    s.push_back(std::to_string(v));
  }
  return s;
}

TEST_F(PlayDisplay, ScoresCountToTheirTotalsInAtMostTwentySteps) {
  OpenPlay(1);
  EXPECT_EQ(TextAt(kScore1).text, "301");
  hud->RefreshScore(0, 241, 60, false);
  EXPECT_EQ(Watch(TextAt(kScore1), 40), Steps(301, 241, 3));
  OpenPlay(0);
  EXPECT_EQ(TextAt(kScore1).text, "0");
  hud->RefreshScore(0, 7, 7, false);
  EXPECT_EQ(Watch(TextAt(kScore1), 40), Steps(0, 7, 1));
  EXPECT_EQ(TextAt("CanvasGame/PlayMenu/CountPanel/Hit_Count_Text").text, "1");
  hud->RefreshScore(0, 7, 0, false);  // a miss: a pop-up "0", the hits stay
  EXPECT_EQ(TextAt("CanvasGame/PlayMenu/CountPanel/Hit_Count_Text").text, "1");
  EXPECT_EQ(TextAt("CanvasGame/PlayMenu/Scores/Score_Add_Image/Score_Add").text, "0");
}

TEST_F(PlayDisplay, QuickDartsEndOnTheLatestTotal) {
  OpenPlay(0);
  // Within 0.2 s: the first count never starts; one count to the new total.
  hud->RefreshScore(0, 20, 20, false);
  Frames(4, 0.025f);
  hud->RefreshScore(0, 40, 20, false);
  std::vector<std::string> seen = Watch(TextAt(kScore1), 40);
  EXPECT_EQ(seen, Steps(0, 40, 2));
  // 60 points, then 1 point 0.3 s later while the first still counts: the
  // text ends on 101, not on the older 100.
  hud->RefreshScore(0, 100, 60, false);
  Frames(12, 0.025f);
  hud->RefreshScore(0, 101, 1, false);
  Watch(TextAt(kScore1), 60);
  EXPECT_EQ(TextAt(kScore1).text, "101");
}

TEST_F(PlayDisplay, ThePopUpArrivesRestsLeavesAndANewDartRestartsIt) {
  OpenPlay(0);
  engine::SceneObject& popup = At(kPopup);
  hud->RefreshScore(0, 20, 20, false);
  EXPECT_TRUE(popup.activeSelf());
  Frames(76, 0.025f);  // 1.9 s: it has left
  EXPECT_FALSE(popup.activeSelf());
  hud->RefreshScore(0, 40, 20, false);
  Frames(72, 0.025f);  // 1.8 s: leaving
  ASSERT_TRUE(popup.activeSelf());
  hud->RefreshScore(0, 60, 20, false);  // lands while the last one leaves
  Frames(8, 0.025f);
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(popup.Get<engine::Image>()->alpha(), 1.0f);
  // A bust: the pop-up's pictures are off, the score counts back.
  hud->RefreshScore(0, 60, 45, true);
  EXPECT_FALSE(popup.Get<engine::Image>()->enabled());
  // Leaving the match with a pop-up up: the next match opens without it.
  OpenPlay(1);
  EXPECT_FALSE(popup.activeSelf());
}

TEST_F(PlayDisplay, TimeRoundAndPauseRing) {
  OpenPlay(0);
  engine::Text& time = TextAt("CanvasGame/PlayMenu/Time_Panel/Player1_TimeLeft");
  engine::Image& bar = *At("CanvasGame/PlayMenu/Time_Panel/TimeBarBack/Player1_TimeLeftBar").Get<engine::Image>();
  EXPECT_EQ(time.text, "60");
  hud->RefreshTime(59.2f);
  EXPECT_EQ(time.text, "60");
  EXPECT_FLOAT_EQ(bar.fill(), 59.2f / 60.0f);
  hud->RefreshTime(0.4f);
  EXPECT_EQ(time.text, "1");
  hud->RefreshTwoTime(45.0f);
  EXPECT_EQ(time.text, "45");
  EXPECT_EQ(bar.fill(), 1.0f);

  OpenPlay(1);
  engine::Text& round = TextAt("CanvasGame/PlayMenu/RoundPanel/Round_Count");
  hud->RefreshPlayerTurn(1);
  EXPECT_EQ(round.text, "1");
  hud->RefreshPlayerTurn(0);
  EXPECT_EQ(round.text, "2");

  engine::SceneObject& ring = At("CanvasGame/PlayMenu/Pause_Panel");
  engine::Image& fill = *At("CanvasGame/PlayMenu/Pause_Panel/Pause_Progress_Image").Get<engine::Image>();
  hud->ShowPauseProgress(0.75f);
  EXPECT_FALSE(ring.activeSelf());
  hud->ShowPauseProgress(0.875f);
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_FLOAT_EQ(fill.fill(), 0.5f);
  hud->ShowPauseProgress(1.0f);
  EXPECT_FLOAT_EQ(fill.fill(), 1.0f);
  // Outside play the menu manager keeps the ring hidden.
  Frame();
  EXPECT_FALSE(ring.activeSelf());
}

TEST_F(PlayDisplay, TheModeStartsFromTheConfiguredMatch) {
  GameMain* game = world.FindFirst<GameMain>();
  game->TargetScore_TwoMode = 501;
  game->RoundTime_Single = 90.0f;
  OpenPlay(1);
  EXPECT_EQ(TextAt(kScore1).text, "501");
  OpenPlay(0);
  EXPECT_EQ(TextAt("CanvasGame/PlayMenu/Time_Panel/Player1_TimeLeft").text, "90");
}

// The synthetic performer steps out of place and back: the matching hint
// after half a second, gone on return; a new wrong place replaces it.
TEST_F(PlayDisplay, StanceHintsFollowWhereThePlayerStands) {
  auto* hints = world.Find("CanvasGame/DistanceHints")->Get<DistanceNotifier>();
  ASSERT_NE(hints, nullptr);
  // Nobody tracked on mouse and keys: no hint at all.
  Frames(120, kFrame);
  EXPECT_EQ(hints->GetShownPanel(), nullptr);

  ar::PerformerScript script;
  script.Then(act::Stand{2.0})
      .Then(act::WalkTo{{0.0f, -0.9f}, 1.0})  // too close
      .Then(act::Stand{2.0})
      .Then(act::WalkTo{{0.0f, -4.6f}, 1.5})  // too far
      .Then(act::Stand{2.0})
      .Then(act::WalkTo{{0.0f, -2.2f}, 1.0})
      .Then(act::Stand{2.0})
      .Then(act::WalkTo{{1.6f, -2.2f}, 1.2})  // aside, to the camera's +x
      .Then(act::Stand{2.0})
      .Then(act::WalkTo{{0.0f, -2.2f}, 1.2})
      .Then(act::Stand{2.0})
      .Then(act::HideJoint{.joint = ar::SkeletonPointName::Right_Wrist, .duration = 2.0})
      .Then(act::Stand{4.0});
  world.FindFirst<ARInputController>()->Session()->SetSource(
      std::make_unique<ar::PerformerSource>(ar::Performer({}, std::move(script))));
  std::vector<std::string> shown{""};
  for (int i = 0; i < 60 * 26; ++i) {
    Frame();
    engine::SceneObject* panel = hints->GetShownPanel();
    const std::string name = panel ? panel->name() : "";
    if (name != shown.back()) shown.push_back(name);
  }
  // Each walk passes through the right place, where the hint goes.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "TooClose", "", "TooFar", "", "TooLeft", "", "LostTracking", ""}));
}

TEST_F(PlayDisplay, APictureSequenceHoldsItsLastPictureTwice) {
  engine::SceneObject& holder = world.CreateObject("Pictures");
  holder.SetActive(false);
  engine::Image& image = holder.Add<engine::Image>();
  TutorialNotifier& clip = holder.Add<TutorialNotifier>();
  const auto a = std::make_shared<engine::Sprite>(), b = std::make_shared<engine::Sprite>(),
             c = std::make_shared<engine::Sprite>();
  clip.ClipList = {a, b, c};
  clip.ClipInterval = 0.25f;
  clip.ClipImage = &image;
  holder.SetActive(true);
  std::vector<const engine::Sprite*> seen;
  for (int i = 0; i < 8; ++i) {
    seen.push_back(image.sprite.get());
    Frames(1, 0.25f);
  }
  EXPECT_EQ(seen, (std::vector<const engine::Sprite*>{a.get(), b.get(), c.get(), c.get(), a.get(), b.get(), c.get(),
                                                      c.get()}));
}

TEST_F(PlayDisplay, TheCursorPulsesWhenHeldStillAndKeepsItsFade) {
  auto* effect = world.Find("CanvasGame/Cursor")->Get<CursorEffect>();
  ASSERT_NE(effect, nullptr);
  engine::Image& cursor = *world.Find("CanvasGame/Cursor")->Get<engine::Image>();
  // Outside play: at rest however long it stays.
  Frames(90, kFrame);
  EXPECT_EQ(cursor.localScale(), engine::vec3(1.0f));
  EXPECT_EQ(cursor.color.r, 1.0f);
  world.FindFirst<GameMain>()->OnCloseTutorialModeOneButton(nullptr);
  for (int i = 0; i < 900 && !PlayerController::Instance()->IsPlaying(); ++i) Frame();
  ASSERT_TRUE(PlayerController::Instance()->IsPlaying());
  Frames(60, kFrame);  // still for a second
  EXPECT_GE(effect->GetStationaryTime(), effect->DetectFlashTime);
  EXPECT_EQ(cursor.localScale(), effect->FlashScale);
  // The crosshair is off the board here: faded out by the player
  // controller, and the pulse leaves that alone.
  EXPECT_LT(cursor.color.a, 0.05f);
}

TEST_F(PlayDisplay, TheGameAnswersItsTextParameters) {
  auto* parameters = world.FindFirst<DartLocalizeParameters>();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->GetParameterValue("SWITCH_PLAYER_INDEX"), "Player_1");
  PlayerController::Instance()->SwitchPlayer(PlayerIndex::Player_2);
  EXPECT_EQ(parameters->GetParameterValue("SWITCH_PLAYER_INDEX"), "Player_2");
  EXPECT_EQ(parameters->GetParameterValue("WINNER_PLAYER_INDEX"), "Zorbix");
  EXPECT_EQ(parameters->GetParameterValue("switch_player_index"), std::nullopt);
}

}  // namespace
