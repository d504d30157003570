// The whole game from the splash scene, headless, on the real scene files,
// worked only as a player works it: by the keys K, J and L (darts thrown
// with a finger, since keys cannot throw), by the mouse alone, or by the
// synthetic performer's gestures alone. Each step checks the phase: the
// camera in use, the menu on screen and the player's status.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DemoPlayer.h"
#include "app/GameTypes.h"
#include "engine/Camera.h"
#include "engine/Control.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/MatchFixture.h"
#include "play/DartManager.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "play/StartCamControl.h"
#include "support/GameScene.h"
#include "ui/UIManager.h"

namespace {

using Cam = GameMain::CamType;
using Menu = MenuIdentifier;
using engine::Key;
constexpr float kFrame = 1.0f / 60.0f;

std::vector<int> gLanded;  // the points of every dart that landed
void NoteLanding(engine::SceneObject*, std::int32_t score, FieldType, engine::MeshRenderer*) {
  gLanded.push_back(score);
}

struct Phase {
  Cam cam;
  Menu menu;  // Max: no menu current
  PlayStatus status;
};

class MenuFlow : public test::GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    gLanded.clear();
    Load("Splash");
    world.AddSceneLoadedHook([](engine::World&, const engine::SceneLoadResult&) {
      GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&NoteLanding>());
    });
  }

  // Splash, then the game scene with its set-up guide.
  void ThroughTheSplash() {
    ASSERT_EQ(world.sceneName(), "Splash");
    Wait(1.5);
    ASSERT_EQ(world.sceneName(), "Splash");  // 2 s of logo
    ASSERT_TRUE(RunUntil([&] { return world.sceneName() == "DartsGame"; }, 1.0));
    Frame();
    game = world.FindFirst<GameMain>();
    ASSERT_NE(game, nullptr);
    ui = UIManager::Instance();
    player = PlayerController::Instance();
    ASSERT_TRUE(ui && player);
  }

  Phase Now() const {
    const Menu menu = ui->GetCurrentActiveUI() ? ui->GetCurrentMenuIdentifier() : Menu::Max;
    return {game->GetCurrentCamType(), menu, player->GetPlayStatus()};
  }
  // Waits for a phase; fails the test with what there was instead.
  void ExpectPhase(Cam cam, Menu menu, PlayStatus status, double within = 0.0) {
    const auto is = [&] {
      const Phase p = Now();
      return p.cam == cam && p.menu == menu && p.status == status;
    };
    if (within > 0.0) RunUntil(is, within);
    const Phase p = Now();
    EXPECT_TRUE(is()) << "camera " << int(p.cam) << " (want " << int(cam) << "), menu " << int(p.menu) << " (want "
                      << int(menu) << "), status " << int(p.status) << " (want " << int(status) << ")";
    EXPECT_EQ(GameMain::CurrentCam.get(), game->GetCameras()[static_cast<std::size_t>(cam)].get());
  }

  void Press(Key key, int frames = 1) {
    world.input().KeyDown(key);
    for (int i = 0; i < frames; ++i) Frame();
    world.input().KeyUp(key);
    Frame();
  }
  engine::vec2 CentreOf(const char* path) const {
    engine::SceneObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->Get<engine::Control>()->ScreenRect().center() : engine::vec2(0.0f);
  }
  void Tap(engine::vec2 at) {
    world.input().MouseDown(at);
    Frame();
    world.input().MouseUp(at);
    Frame();
  }
  // A finger drags the crosshair onto a board point and lifts to throw.
  void ThrowAt(engine::vec3 boardPoint) {
    const engine::Transform& board = world.Find("Dartboard/DartBoard")->transform();
    const engine::vec3 world3 = board.position() + board.rotation() * boardPoint;
    const engine::vec2 at(world.Find("Cameras/GameCam")->Get<engine::Camera>()->WorldToScreenPoint(world3));
    const std::size_t before = gLanded.size();
    world.input().TouchDown(3, {100.0f, 100.0f});
    Frame();
    world.input().TouchMove(3, at);
    Frame();
    Frame();
    world.input().TouchUp(3, at);
    Frame();
    ASSERT_TRUE(RunUntil([&] { return gLanded.size() > before; }, 3.0)) << "no dart landed";
    Wait(0.3);
  }

  static constexpr engine::vec3 kTreble20{0.0f, 0.103f, 0.0f};  // board-local metres
  static constexpr engine::vec3 kSingle1{0.04f, 0.124f, 0.0f};  // 18 degrees right of the top
  GameMain* game = nullptr;
  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(MenuFlow, ByKeysFromTheSplashThroughATwoPlayerMatchAndBack) {
  ThroughTheSplash();
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
  EXPECT_TRUE(SoundManager::Instance()->musicSource->isPlaying());
  // The set-up guide takes the first K (on its release), then the menus.
  ASSERT_TRUE(ui->IsSetupShown());
  Press(Key::K);
  EXPECT_FALSE(ui->IsSetupShown());
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
  Press(Key::K);
  ExpectPhase(Cam::Start, Menu::Tutorial, PlayStatus::Wait);
  Press(Key::K);
  ExpectPhase(Cam::Start, Menu::GameMode, PlayStatus::Wait);
  Press(Key::L);  // two players
  Press(Key::K);
  ExpectPhase(Cam::Start, Menu::TutorialModeTwo, PlayStatus::Wait);
  Press(Key::K);
  // The fly-in with no menu, then the ready countdown over the play display.
  ExpectPhase(Cam::Start, Menu::Max, PlayStatus::Wait);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Ready, 10.0);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 3.5);
  EXPECT_EQ(ui->GetLastMenuIdentifier(), Menu::Playing);

  // Player 1: 180, the replay with the turn's points, the next player shown,
  // then the hand-over that K confirms.
  for (int i = 0; i < 3; ++i) ThrowAt(kTreble20);
  ExpectPhase(Cam::Dart, Menu::ScoreCollect, PlayStatus::SwitchPlayer, 2.0);
  // The countdown hid itself without closing: it stays the current menu, a
  // play menu for the input, until the next switch.
  ExpectPhase(Cam::Role, Menu::Ready, PlayStatus::SwitchPlayer, 4.0);
  ExpectPhase(Cam::Start, Menu::SwitchPlayer, PlayStatus::SwitchPlayer, 4.0);
  Press(Key::K);
  ExpectPhase(Cam::Start, Menu::Ready, PlayStatus::SwitchPlayer);
  // No countdown after a change of player.
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 10.0);
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_2);
  for (int i = 0; i < 3; ++i) ThrowAt(kSingle1);
  ExpectPhase(Cam::Start, Menu::SwitchPlayer, PlayStatus::SwitchPlayer, 12.0);
  Press(Key::K);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 10.0);
  // Player 1 finishes on exactly 0: 60, 60, then 1.
  ThrowAt(kTreble20);
  ThrowAt(kTreble20);
  ThrowAt(kSingle1);
  EXPECT_EQ(game->GetPlayerScore_1(), 0);
  EXPECT_EQ(game->GetPlayerScore_2(), 298);
  EXPECT_EQ(gLanded, (std::vector<int>{60, 60, 60, 1, 1, 1, 60, 60, 1}));
  ExpectPhase(Cam::Dart, Menu::ScoreCollect, PlayStatus::Wait, 2.0);
  // The end show with both players, then the result.
  ExpectPhase(Cam::End, Menu::Ready, PlayStatus::Wait, 5.0);
  EXPECT_TRUE(world.Find("Avatars/EndAvatar1")->activeSelf());
  EXPECT_TRUE(world.Find("Avatars/EndAvatar2")->activeSelf());
  ExpectPhase(Cam::End, Menu::End, PlayStatus::Wait, 5.0);
  EXPECT_TRUE(world.Find("CanvasGame/EndMenu/Panel/PlayMode2Info/PlayMode2Info_Winner1")->activeSelf());
  EXPECT_FALSE(world.Find("CanvasGame/EndMenu/Panel/PlayMode2Info/PlayMode2Info_Winner2")->activeSelf());

  // Play again: straight to the countdown, no tutorial, no fly-in.
  Press(Key::K);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Ready);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 3.5);
  EXPECT_EQ(game->GetPlayerScore_1(), 301);
  // Pause, continue with K held down for a while: play goes on.
  Press(Key::K);
  ExpectPhase(Cam::Game, Menu::Pause, PlayStatus::Pause);
  Press(Key::K, 30);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start);
  // Pause again and leave for the main menu.
  Press(Key::K);
  ExpectPhase(Cam::Game, Menu::Pause, PlayStatus::Pause);
  Press(Key::J);
  Press(Key::K);
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
  EXPECT_EQ(world.Find("Cameras/StartCam")->Get<StartCamControl>()->GetPlayerAvatar(), world.Find("Avatars/Avatar1"));
  EXPECT_EQ(game->GetRoundCount(), 0);
  EXPECT_EQ(game->GetCurPlayerIndex(), PlayerIndex::Player_1);
}

// The mouse alone: a click takes the guide away; hovering selects an option,
// a click confirms it; a click anywhere goes on from a tutorial; the finger
// (the mouse) throws; a click on "Main menu" ends it.
TEST_F(MenuFlow, BySingleClicksFromTheSplashThroughASinglePlayerMatch) {
  ThroughTheSplash();
  Tap({5.0f, 5.0f});
  EXPECT_FALSE(ui->IsSetupShown());
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
  Tap({5.0f, 5.0f});  // outside every control: nothing
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
  Tap(CentreOf("CanvasGame/StartButton/Start"));
  ExpectPhase(Cam::Start, Menu::Tutorial, PlayStatus::Wait);
  Tap({5.0f, 5.0f});
  ExpectPhase(Cam::Start, Menu::GameMode, PlayStatus::Wait);
  // Hovering moves the selection; a click outside changes nothing.
  engine::SceneObject* two = world.Find("CanvasGame/ModeMenu/Panel/ButtonTwo/ButtonTwoSelect");
  world.input().MouseMove(CentreOf("CanvasGame/ModeMenu/Panel/ButtonTwo"));
  Frame();
  EXPECT_TRUE(two->Get<engine::Image>()->enabled());
  Tap({5.0f, 5.0f});
  ExpectPhase(Cam::Start, Menu::GameMode, PlayStatus::Wait);
  EXPECT_TRUE(two->Get<engine::Image>()->enabled());
  // Pressed on one option and released on another: neither is confirmed.
  world.input().MouseDown(CentreOf("CanvasGame/ModeMenu/Panel/ButtonTwo"));
  Frame();
  world.input().MouseUp(CentreOf("CanvasGame/ModeMenu/Panel/ButtonSingle"));
  Frame();
  ExpectPhase(Cam::Start, Menu::GameMode, PlayStatus::Wait);
  Tap(CentreOf("CanvasGame/ModeMenu/Panel/ButtonSingle"));
  ExpectPhase(Cam::Start, Menu::TutorialModeOne, PlayStatus::Wait);
  Tap({5.0f, 5.0f});
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 14.0);

  const engine::vec3 bull{0.0f, 0.0f, 0.0f};
  for (const engine::vec3& at : {kTreble20, bull, kSingle1}) ThrowAt(at);
  EXPECT_EQ(gLanded, (std::vector<int>{60, 50, 1}));
  // The third dart ends the match at once: the end show, then the result.
  ExpectPhase(Cam::End, Menu::Ready, PlayStatus::Wait);
  EXPECT_EQ(game->GetPlayerScore_1(), 111);
  ExpectPhase(Cam::End, Menu::End, PlayStatus::Wait, 5.0);
  EXPECT_EQ(world.Find("CanvasGame/EndMenu/Panel/PlayMode1Info/Points")->Get<engine::Text>()->text, "111");
  Tap(CentreOf("CanvasGame/EndMenu/Panel/Back"));
  ExpectPhase(Cam::Start, Menu::Main, PlayStatus::Wait);
}

// The synthetic performer alone, seen through the tracker: a raised hand
// confirms, a stretched arm chooses, the forearm's thrust throws; the demo
// player's plan for a single-player match.
TEST_F(MenuFlow, ByTheBodyAloneFromTheSplashThroughASinglePlayerMatch) {
  world.AddSceneLoadedHook([](engine::World& w, const engine::SceneLoadResult&) {
    app::ConnectBody(w, app::BodySource::Demo, {.firstMode = 0});
  });
  ThroughTheSplash();
  ASSERT_TRUE(RunUntil([&] { return Now().menu == Menu::Tutorial; }, 15.0));
  ASSERT_TRUE(RunUntil([&] { return Now().menu == Menu::GameMode; }, 10.0));
  ASSERT_TRUE(RunUntil([&] { return Now().menu == Menu::TutorialModeOne; }, 15.0));
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Ready, 15.0);
  ExpectPhase(Cam::Game, Menu::Ready, PlayStatus::Start, 3.5);
  ExpectPhase(Cam::End, Menu::Ready, PlayStatus::Wait, 20.0);
  ASSERT_EQ(gLanded.size(), 3u);
  EXPECT_EQ(game->GetPlayerScore_1(), gLanded[0] + gLanded[1] + gLanded[2]);
  EXPECT_GT(game->GetPlayerScore_1(), 0);
  ExpectPhase(Cam::End, Menu::End, PlayStatus::Wait, 5.0);
}

// The demo's two-player plan: at the second start of play it holds the pause
// posture, the pause screen comes up with the turn's darts untouched, and its
// raised hand continues the same turn.
TEST_F(MenuFlow, TheDemoBodyPausesByItsPostureAndContinues) {
  world.AddSceneLoadedHook([](engine::World& w, const engine::SceneLoadResult&) {
    app::ConnectBody(w, app::BodySource::Demo, {.firstMode = 1});
  });
  ThroughTheSplash();
  ASSERT_TRUE(RunUntil([&] { return Now().menu == Menu::Pause; }, 120.0)) << "the demo never paused";
  EXPECT_EQ(Now().status, PlayStatus::Pause);
  const std::size_t landed = gLanded.size();
  ASSERT_TRUE(RunUntil([&] { return Now().status == PlayStatus::Start; }, 10.0)) << "the pause screen stayed";
  EXPECT_EQ(gLanded.size(), landed);
  EXPECT_EQ(game->GetPlayMode(), 1);
}

// A scene without the menu objects still loads and plays, and says once
// what it lacks.
TEST(MenuFlowScene, AGameWithoutItsMenusSaysSoAndPlays) {
  test::ResetGameClassState();
  engine::LogCapture log;
  engine::World world;
  app::RegisterGameTypes(world.types());
  std::ifstream file(std::string(DARTS_DATA_DIR) + "/DartsGame.json");
  std::string scene((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string name = "\"name\": \"InputShape\"";
  const std::size_t at = scene.find(name);
  ASSERT_NE(at, std::string::npos);
  scene.replace(at, name.size(), "\"name\": \"Elsewhere\"");
  const engine::SceneLoadResult loaded = world.LoadSceneText(scene, "DartsGame.json");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_EQ(log.Count("UIManager: the scene has no InputShape; the game goes on without"), 1);
  // The menus work as before.
  world.input().KeyDown(engine::Key::K);
  world.Step(kFrame);
  world.input().BeginFrame();
  world.input().KeyUp(engine::Key::K);
  world.Step(kFrame);
  world.input().BeginFrame();
  world.input().KeyDown(engine::Key::K);
  world.Step(kFrame);
  EXPECT_EQ(UIManager::Instance()->GetCurrentMenuIdentifier(), Menu::Tutorial);
  test::ResetGameClassState();
}

}  // namespace
