// The menu screens and the menu manager's input rules on the real game
// scene: two-way choices, the result panels, the turn's points, the ready
// countdown, the hand-over screen, and the faults the rules leave open.
#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "engine/Control.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/MatchFixture.h"
#include "play/PlayerController.h"
#include "support/GameScene.h"
#include "ui/UIManager.h"
#include "ui/UI_CollectScore.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Pause.h"
#include "ui/UI_Ready.h"
#include "ui/UI_Result.h"

namespace {

using Menu = MenuIdentifier;
// File-level because the event below is bound to a plain function through a template argument,
// which cannot capture a local. It keeps its value between tests, so a test that reads it sets it
// to zero first.
int gReadyEnds = 0;
void NoteReadyEnd() { ++gReadyEnds; }

class Screens : public test::GameScene {
 protected:
  // The order matters: the base registers the game's types before the scene that needs them is
  // loaded, and the pointers are looked up only after the load and one frame. If one is null the
  // fatal assertion keeps the test body from running.
  void SetUp() override {
    GameScene::SetUp();
    Load("DartsGame");
    Frame();
    game = world.FindFirst<GameMain>();
    ui = UIManager::Instance();
    player = PlayerController::Instance();
    ASSERT_TRUE(game && ui && player);
  }
  // T must be a component on that menu's own object; the result is dereferenced without a check.
  template <class T>
  T& Screen(Menu menu) {
    return *ui->GetMenu(menu)->Get<T>();
  }
  // Reads the object's own flag, not its parents', so a panel inside a closed menu still reports
  // what was set on it. The path must exist.
  bool Shown(const char* path) { return world.Find(path)->activeSelf(); }
  // Returns a reference into the live component, so it must not be kept past the object's life.
  const std::string& TextOf(const char* path) { return world.Find(path)->Get<engine::Text>()->text; }
  // Both edges are fed before the single frame, so K is not still held when the test goes on.
  void DismissSetup() {
    world.input().KeyDown(engine::Key::K);
    world.input().KeyUp(engine::Key::K);
    Frame();
  }
  // A two-player match in play, the countdown run out.
  void PlayTwo() {
    DismissSetup();
    // Calls the handler directly instead of walking through the menus. The loop below leaves on
    // the first frame of play and gives up after 900 frames, which is 15 s.
    game->OnCloseTutorialModeTwoButton(nullptr);
    for (int i = 0; i < 900 && !player->IsPlaying(); ++i) Frame();
    ASSERT_TRUE(player->IsPlayingTwo());
  }

  GameMain* game = nullptr;
  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(Screens, TwoWayChoicesToggleBothWaysAndKeepTheirSelection) {
  UI_GameMode& mode = Screen<UI_GameMode>(Menu::GameMode);
  UI_Pause& pause = Screen<UI_Pause>(Menu::Pause);
  UI_Result& result = Screen<UI_Result>(Menu::End);
  // The first of each pair marks option 0. The order must match the screens array below, as one
  // index walks both.
  const std::pair<engine::Image*, engine::Image*> marks[] = {
      {mode.ButtonSingleSelect.get(), mode.ButtonTwoSelect.get()},
      {pause.ButtonContinueSelect.get(), pause.ButtonBackSelect.get()},
      {result.ButtonContinueSelect.get(), result.ButtonBackSelect.get()}};
  UI_Base* screens[] = {&mode, &pause, &result};
  for (int i = 0; i < 3; ++i) {
    auto [first, second] = marks[i];
    ASSERT_TRUE(first->enabled() && !second->enabled()) << i;  // the scene starts on the first
    screens[i]->LeftButton();
    EXPECT_TRUE(!first->enabled() && second->enabled()) << i;
    // A second Left from the other option comes back to the first, so Left wraps round instead of
    // stopping at an end.
    screens[i]->LeftButton();
    EXPECT_TRUE(first->enabled() && !second->enabled()) << i;
    screens[i]->RightButton();
    EXPECT_TRUE(!first->enabled() && second->enabled()) << i;
    // The Right above left the second option selected, so choosing 0 has to change something to
    // pass.
    screens[i]->SelectOption(0);
    EXPECT_TRUE(first->enabled() && !second->enabled()) << i;
  }
}

TEST_F(Screens, TheResultNamesTheLowerRemainderOrATie) {
  struct Case {
    int mode, p1, p2;
    bool winner1, winner2, tie, single;
  };
  // p1 and p2 are the points each player has left: with 0 against 12 player 1 wins, and 7 against
  // 7 is a tie. Mode 0 is the single result, where no winner mark may show whatever p2 is. One
  // screen serves all the cases, so each must also undo what the case before it showed.
  const Case cases[] = {
      {1, 0, 12, true, false, false, false},
      {1, 12, 0, false, true, false, false},
      {1, 7, 7, false, false, true, false},
      {0, 42, 99, false, false, false, true},
  };
  UI_Result& result = Screen<UI_Result>(Menu::End);
  const std::string panel = "CanvasGame/EndMenu/Panel/";
  for (const Case& c : cases) {
    result.ShowPlayResult(c.mode, c.p1, c.p2);
    EXPECT_EQ(Shown((panel + "PlayMode2Info/PlayMode2Info_Winner1").c_str()), c.winner1) << c.p1 << ":" << c.p2;
    EXPECT_EQ(Shown((panel + "PlayMode2Info/PlayMode2Info_Winner2").c_str()), c.winner2) << c.p1 << ":" << c.p2;
    EXPECT_EQ(Shown((panel + "HeaderWinnerTie").c_str()), c.tie);
    EXPECT_EQ(Shown((panel + "HeaderWinnerWin").c_str()), c.mode == 1 && !c.tie);  // none over a single result
    EXPECT_EQ(Shown((panel + "PlayMode1Info").c_str()), c.single);
    EXPECT_EQ(Shown((panel + "PlayMode2Info").c_str()), !c.single);
  }
  // Reads what the last case left behind, so the single-player case with 42 has to stay last.
  EXPECT_EQ(TextOf("CanvasGame/EndMenu/Panel/PlayMode1Info/Points"), "42");
}

TEST_F(Screens, TheTurnsPointsShowWhiteOrABustInRed) {
  UI_CollectScore& score = Screen<UI_CollectScore>(Menu::ScoreCollect);
  const char* scoreText = "CanvasGame/ScoreMenu/ScoreBg/ScoreText";
  // The 256 given here is what the screen must show as the points left.
  ui->RefreshPlayUI(0, 256, 15, false);
  score.UpdateScore(45, false);
  ui->SwithToMenu(Menu::ScoreCollect, 1, false);
  Wait(1.0);
  EXPECT_EQ(TextOf(scoreText), "45");
  EXPECT_EQ(TextOf("CanvasGame/ScoreMenu/ScoreBg/ScoreLeftText"), "256");
  const engine::Color white = world.Find(scoreText)->Get<engine::Text>()->color;
  EXPECT_EQ(white, (engine::Color{1, 1, 1, 1}));
  ui->CloseMenu();
  // With the bust flag set the 70 must not appear; the text counts the turn as 0.
  score.UpdateScore(70, true);
  ui->SwithToMenu(Menu::ScoreCollect, 1, false);
  Wait(1.0);
  EXPECT_EQ(TextOf(scoreText), "0 (Bust)");
  EXPECT_EQ(world.Find(scoreText)->Get<engine::Text>()->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(Screens, TheCountdownStartsPlayAt3400msAndHidesASecondLater) {
  gReadyEnds = 0;
  GameEventManager::onReadyEnd.Subscribe(GameEventManager::OnReadyEnd::Of<&NoteReadyEnd>());
  const int& readyEnds = gReadyEnds;
  UI_Ready& ready = Screen<UI_Ready>(Menu::Ready);
  engine::Image& picture = *ready.ReadyImage;
  ui->SwithToMenu(Menu::Ready, 0, false);
  EXPECT_EQ(picture.sprite, ready.Count3);
  ASSERT_TRUE(ready.ReadyText && ready.GoText);
  const engine::Text* none = nullptr;
  const engine::Text* readyWord = ready.ReadyText.get();
  const engine::Text* goWord = ready.GoText.get();
  // Samples lie just before and after each change. Each wait is rounded to whole frames by itself:
  // 0.99 s gives 59 frames and the next 0.02 s gives one more, so the second picture is due on
  // frame 60. In the same way GO is due on frame 204 (3.4 s) and the hiding on frame 264 (4.4 s).
  const struct {
    double at;
    std::shared_ptr<const engine::Sprite> picture;
    const engine::Text* word;  // the one word on the picture, if any
    int readyEnds;
    bool shown;
  } steps[] = {{0.99, ready.Count3, none, 0, true},   {1.01, ready.Count2, none, 0, true},
               {2.01, ready.Count1, none, 0, true},   {2.66, ready.Ready, readyWord, 0, true},
               {3.39, ready.Ready, readyWord, 0, true}, {3.41, ready.Go, goWord, 1, true},
               {4.39, ready.Go, goWord, 1, true},     {4.41, ready.Go, goWord, 1, false}};
  double now = 0.0;
  for (const auto& s : steps) {
    // Times in the table count from the opening, so only the difference is waited.
    Wait(s.at - now);
    now = s.at;
    EXPECT_EQ(picture.sprite, s.picture) << s.at;
    EXPECT_EQ(readyEnds, s.readyEnds) << s.at;
    EXPECT_EQ(ready.object().activeSelf(), s.shown) << s.at;
    // Once the screen is hidden no word is active in the hierarchy, though the table still names
    // GO, so the word checks would fail there.
    if (!s.shown) continue;
    EXPECT_EQ(readyWord->object().activeInHierarchy(), s.word == readyWord) << s.at;
    EXPECT_EQ(goWord->object().activeInHierarchy(), s.word == goWord) << s.at;
  }
  EXPECT_EQ(readyWord->text, "READY");
  EXPECT_EQ(goWord->text, "GO!");
  // A second countdown starts again without a word.
  ui->SwithToMenu(Menu::Ready, 0, false);
  // The word's own flag is checked, so a GO left on from the first countdown would be caught.
  EXPECT_FALSE(goWord->object().activeSelf());
  // It hid itself: the menu manager still has it as the current menu.
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), Menu::Ready);
}

TEST_F(Screens, SwithToMenuMaxOpensNoMenu) {
  ui->SwithToMenu(Menu::Max, 0, true);
  EXPECT_EQ(ui->GetCurrentActiveUI(), nullptr);
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), Menu::Max);
  Frame();
  // Closing with no active screen, and the frame after it, must simply run through.
  ui->CloseMenu();
  Frame();
}

TEST_F(Screens, TheSetupGuideGoesWithATapAsWithK) {
  ASSERT_TRUE(ui->IsSetupShown());
  // J is never released, so it is still down when the tap arrives and must not get in its way.
  world.input().KeyDown(engine::Key::J);
  Frame();
  EXPECT_TRUE(ui->IsSetupShown());  // other keys are held back
  world.input().TouchDown(0, {5.0f, 5.0f});
  Frame();
  EXPECT_FALSE(ui->IsSetupShown());
  EXPECT_TRUE(Shown("CanvasGame/InputTutorialMenu"));
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), Menu::Main);  // the tap did nothing else
}

TEST_F(Screens, AQuickKTapPausesAndTheKThatContinuesDoesNot) {
  PlayTwo();
  // Pressed and released within one frame.
  world.input().KeyDown(engine::Key::K);
  world.input().KeyUp(engine::Key::K);
  Frame();
  ASSERT_EQ(ui->GetCurrentMenuIdentifier(), Menu::Pause);
  // A K that goes down on the pause screen continues; held on, it does not
  // pause again. Another press does.
  world.input().KeyDown(engine::Key::K);
  // A third of a second with K held: long enough for play to resume and for a held key to pause
  // again if it counted as a new press.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(player->IsPlaying());
  // The release gets a frame of its own, so the next KeyDown is a fresh press.
  world.input().KeyUp(engine::Key::K);
  Frame();
  world.input().KeyDown(engine::Key::K);
  Frame();
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), Menu::Pause);
}

TEST_F(Screens, TheTapThatClosesThePauseScreenThrowsNoDart) {
  PlayTwo();
  game->onPauseGame();
  Wait(0.5);  // the panel has opened
  // The point comes from the live layout, so the test holds if the button is moved in the scene.
  const engine::vec2 at = world.Find("CanvasGame/PauseMenu/PauseBg/Continue")->Get<engine::Control>()->ScreenRect().center();
  world.input().TouchDown(0, at);
  Frame();
  world.input().TouchUp(0, at);
  Frame();
  EXPECT_TRUE(player->IsPlaying());
  // 120 frames of play give a throw set off by the tap time to be counted.
  Wait(2.0);
  EXPECT_EQ(game->GetFireCount(), 0);
}

// A finger held on an option shows it pressed (smaller and darker) while it
// stays on it; sliding off takes the look away, and so does lifting it.
TEST_F(Screens, AHeldOptionLooksPressedWhileTheFingerStaysOnIt) {
  PlayTwo();
  game->onPauseGame();
  Wait(0.5);  // the panel has opened
  engine::SceneObject* face = world.Find("CanvasGame/PauseMenu/PauseBg/Back");
  // Both looks are measured against a resting scale and red channel of 1, so a scene that rests
  // below 1 would read as pressed.
  const auto pressed = [face] { return face->Get<engine::Control>()->localScale().x < 1.0f; };
  const auto tinted = [face] { return face->Get<engine::Image>()->color.r < 1.0f; };
  const engine::vec2 at = face->Get<engine::Control>()->ScreenRect().center();
  world.input().TouchDown(0, at);
  Frame();
  EXPECT_TRUE(pressed());
  EXPECT_TRUE(tinted());
  Wait(0.2);
  EXPECT_TRUE(pressed());
  // The finger stays down and only leaves the option; moving back must restore the look without a
  // new touch.
  world.input().TouchMove(0, at + engine::vec2(0.0f, 400.0f));
  Frame();
  EXPECT_FALSE(pressed());
  EXPECT_FALSE(tinted());
  world.input().TouchMove(0, at);
  Frame();
  EXPECT_TRUE(pressed());
  world.input().TouchUp(0, at);
  Frame();
  EXPECT_FALSE(pressed());
  EXPECT_FALSE(tinted());
  EXPECT_NE(ui->GetCurrentMenuIdentifier(), Menu::Pause);  // released on it: confirmed
}

TEST_F(Screens, OnlyTheOpenSwitchScreenHandsOver) {
  PlayTwo();
  // Ends the turn without a throw; the loop then allows 15 s for the switch screen to come up.
  game->PlayModeNextTurn(nullptr);  // player 1's turn ends
  for (int i = 0; i < 900 && ui->GetCurrentMenuIdentifier() != Menu::SwitchPlayer; ++i) Frame();
  ASSERT_EQ(ui->GetCurrentMenuIdentifier(), Menu::SwitchPlayer);
  EXPECT_EQ(TextOf("CanvasGame/SwitchPlayerMenu/SwitchBg/PlayerText"), "Player 2");
  GameEventManager::switchPlayerInput();
  // The hand-over happens within the call, with no frame in between.
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2);
  // The screen folds away for 0.5 s; a second confirm meanwhile does nothing.
  Frame();
  EXPECT_TRUE(Shown("CanvasGame/SwitchPlayerMenu"));
  // Were this confirm accepted as well, the turn would pass back and the index would read
  // Player_1.
  GameEventManager::switchPlayerInput();
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2);
}

TEST_F(Screens, ATurnWithNoDartShowsItsOwnPlayersRemainder) {
  PlayTwo();
  for (int i = 0; i < 3; ++i) GameEventManager::dartReachBoard(nullptr, 20, FieldType::SINGLE, nullptr);  // 241
  for (int i = 0; i < 1200 && ui->GetCurrentMenuIdentifier() != Menu::SwitchPlayer; ++i) Frame();
  // Hands over to player 2; the loop after it waits until play has begun again.
  GameEventManager::switchPlayerInput();
  for (int i = 0; i < 900 && !player->IsPlaying(); ++i) Frame();
  ASSERT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_2);
  // Player 2 lets the turn time out without a dart.
  for (int i = 0; i < 60 * 32 && ui->GetCurrentMenuIdentifier() != Menu::ScoreCollect; ++i) Frame();
  ASSERT_EQ(ui->GetCurrentMenuIdentifier(), Menu::ScoreCollect);
  // Player 1 stands at 301 - 3 * 20 = 241, so 241 here would mean the screen kept the other
  // player's remainder. Player 2 has not scored and still has the full 301.
  EXPECT_EQ(TextOf("CanvasGame/ScoreMenu/ScoreBg/ScoreLeftText"), "301");
  // A turn without a dart reads as a plain 0, not as a bust.
  EXPECT_EQ(TextOf("CanvasGame/ScoreMenu/ScoreBg/ScoreText"), "0");
}

}  // namespace
