// The throwing hand in the real game scene: it moves without a jump when a
// throw starts and while it takes up the next dart, and it shows only
// through the camera of play, yet still takes up a new dart after the start
// and role cameras' views.
#include <gtest/gtest.h>

#include <vector>

#include "app/QuickStart.h"
#include "engine/Camera.h"
#include "engine/Control.h"
#include "engine/Physics.h"
#include "engine/MeshRenderer.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "play/DartManager.h"
#include "play/HandController.h"
#include "play/HandVisibility.h"
#include "play/PlayerController.h"
#include "support/GameScene.h"

namespace {

class HandView : public test::GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    Load("DartsGame");
    Frame();
    game = world.FindFirst<GameMain>();
    hand = world.FindFirst<HandController>(true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(hand, nullptr);
  }
  void StartMatch(int mode) {
    ASSERT_TRUE(app::StartMatchNow(world, mode));
    player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
  }
  // A single-player match on a screen of that size, played until the first
  // turn's throwing hint shows; the hint, or none when it never came.
  engine::SceneObject* PlayUntilTheThrowingHint(glm::ivec2 screen) {
    world.SetScreenSize(screen.x, screen.y);
    StartMatch(1);
    if (HasFatalFailure()) return nullptr;
    engine::SceneObject* hint = world.Find("CanvasGame/PlayMenu/Tutorial_Panel");
    if (!hint || !RunUntil([hint] { return hint->activeInHierarchy(); }, 10.0)) return nullptr;
    Frame();
    return hint;
  }
  engine::Camera& GameCam() const { return *world.Find("Cameras/GameCam")->Get<engine::Camera>(); }
  engine::vec2 BoardCentre() const {
    return engine::vec2(GameCam().WorldToScreenPoint(world.Find("Dartboard/DartBoard")->transform().position()));
  }
  // Every drawn part of the hand and of the dart it holds, on screen: its
  // root and a point 5 cm along it (a finger's tip).
  std::vector<engine::vec2> HandOnScreen() const {
    std::vector<engine::vec2> at;
    for (const engine::MeshRenderer* r : Renderers()) {
      const engine::Transform& t = r->object().transform();
      at.emplace_back(GameCam().WorldToScreenPoint(t.position()));
      at.emplace_back(GameCam().WorldToScreenPoint(t.TransformPoint({0.0f, 0.0f, 0.05f})));
    }
    return at;
  }
  // Whether any renderer of the hand is on; and whether all are.
  bool AnyShown() const { return CountShown() > 0; }
  bool AllShown() const { return CountShown() == Renderers().size(); }
  std::vector<engine::MeshRenderer*> Renderers() const {
    std::vector<engine::MeshRenderer*> parts;
    hand->object().parent()->GetAllInChildren(parts, true);
    return parts;
  }
  std::size_t CountShown() const {
    std::size_t n = 0;
    for (const engine::MeshRenderer* r : Renderers()) n += r->enabled() ? 1 : 0;
    return n;
  }
  // A finger drags the crosshair onto the board's centre and lifts; the
  // dart lands.
  void ThrowByTouch() {
    world.input().TouchDown(3, {100.0f, 100.0f});
    Frame();
    world.input().TouchMove(3, BoardCentre());
    Frame();
    Frame();
    world.input().TouchUp(3, BoardCentre());
    Frame();
    ASSERT_TRUE(RunUntil([] { return !DartManager::IsFlyingDart(); }, 3.0));
    Wait(0.3);
  }

  GameMain* game = nullptr;
  HandController* hand = nullptr;
  PlayerController* player = nullptr;
};

// From the frame before a throw through the regrab and the launch clip's
// end, no part of the hand moves more than a few pixels (1280x720) from one
// frame of 1/60 s to the next: the throw starts without a jump.
TEST_F(HandView, MovesContinuouslyAcrossAThrow) {
  StartMatch(0);
  world.input().TouchDown(3, {100.0f, 100.0f});
  Frame();
  world.input().TouchMove(3, BoardCentre());
  Frame();
  Wait(0.5);  // the hand has come to rest where the crosshair points
  ASSERT_TRUE(hand->IsHoldingDart());
  std::vector<engine::vec2> before = HandOnScreen();
  bool released = false;
  for (int i = 0; i < 40; ++i) {
    if (i == 2) world.input().TouchUp(3, BoardCentre());
    Frame();
    released = released || !hand->IsHoldingDart();
    const std::vector<engine::vec2> now = HandOnScreen();
    ASSERT_EQ(now.size(), before.size());
    for (std::size_t p = 0; p < now.size(); ++p)
      EXPECT_LT(glm::length(now[p] - before[p]), 14.0f) << "frame " << i << ", part " << p;
    before = now;
  }
  EXPECT_TRUE(released);
  EXPECT_TRUE(hand->IsHoldingDart());
}

// Through a two-player hand-over the hand shows in exactly the frames the
// camera of play is live (never in the replay, role or start camera's
// view), and after the start camera's fly-in it throws and regrabs again.
TEST_F(HandView, ShowsOnlyInPlayAndRegrabsAfterTheHandOver) {
  StartMatch(1);
  ASSERT_TRUE(AllShown());
  for (int i = 0; i < 3; ++i) ThrowByTouch();
  bool sawRole = false, sawStart = false;
  for (int i = 0; i < 60 * 12 && !player->IsSwitchingPlayer(); ++i) Frame();
  for (int i = 0; i < 60 * 20; ++i) {
    if (game->GetCurrentCamType() == GameMain::CamType::Role) sawRole = true;
    if (game->GetCurrentCamType() == GameMain::CamType::Start) sawStart = true;
    const bool inPlay = GameCam().isActiveAndEnabled();
    ASSERT_EQ(AllShown(), inPlay) << "frame " << i;
    ASSERT_EQ(AnyShown(), inPlay) << "frame " << i;
    if (sawStart && player->IsSwitchingPlayer() && i % 60 == 0) GameEventManager::switchPlayerInput();
    if (player->IsPlaying() && inPlay) break;
    Frame();
  }
  EXPECT_TRUE(sawRole);
  EXPECT_TRUE(sawStart);
  ASSERT_TRUE(player->IsPlaying());
  ASSERT_TRUE(AllShown());
  EXPECT_EQ(player->GetCurrentPlayerIndex(), PlayerIndex::Player_2);
  // Player 2's first dart: released, and a new dart in the hand 0.175 s on.
  ASSERT_TRUE(hand->IsHoldingDart());
  world.input().TouchDown(3, {100.0f, 100.0f});
  Frame();
  world.input().TouchMove(3, BoardCentre());
  Frame();
  world.input().TouchUp(3, BoardCentre());
  Frame();
  EXPECT_FALSE(hand->IsHoldingDart());
  Wait(0.25);
  EXPECT_TRUE(hand->IsHoldingDart());
  EXPECT_TRUE(hand->DartHolder->activeSelf());
  EXPECT_TRUE(AllShown());
}

// The first turn's throwing hint hides neither the board nor the hand, on a
// wide screen and on a phone held upright, wherever on the board the player
// aims (the hand follows the aim).
TEST_F(HandView, TheThrowingHintLeavesTheBoardAndTheHandFree) {
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    engine::SceneObject* hint = PlayUntilTheThrowingHint(screen);
    ASSERT_NE(hint, nullptr);
    const engine::Rect rect = hint->Get<engine::Control>()->ScreenRect();
    EXPECT_TRUE(engine::Rect::FromPositionSize({0.0f, 0.0f}, engine::vec2(screen)).Contains(rect.min));
    engine::RaycastHit hit;
    for (float u = 0.0f; u <= 1.0f; u += 0.05f)
      for (float v = 0.0f; v <= 1.0f; v += 0.1f) {
        const engine::vec2 p = glm::mix(rect.min, rect.max, engine::vec2(u, v));
        EXPECT_FALSE(engine::Physics::Raycast(world, GameCam().ScreenPointToRay(p), 100.0f, "Board", hit))
            << "the board under " << p.x << ", " << p.y;
      }
    // Aims at the middle and near the left, right and lower edges of the board.
    const engine::vec2 centre = BoardCentre();
    const float across = 0.3f * static_cast<float>(std::min(screen.x, screen.y));
    world.input().TouchDown(3, {5.0f, 5.0f});
    Frame();
    for (const engine::vec2 aim : {centre, centre - engine::vec2(across, 0.0f), centre + engine::vec2(across, 0.0f),
                                   centre - engine::vec2(0.0f, across)}) {
      world.input().TouchMove(3, aim);
      Frame();
      Wait(0.5);  // the hand has come to rest
      ASSERT_TRUE(hint->activeInHierarchy());
      for (const engine::vec2 p : HandOnScreen())
        EXPECT_FALSE(rect.Contains(p)) << "aim " << aim.x << ", " << aim.y << ": the hand at " << p.x << ", " << p.y;
    }
  }
}

// A tracked player out of place is told to step closer, back or aside by a
// strip at the top; it must not cover the first turn's throwing hint or the
// play display's scores, timer and counter, on a wide screen or a tall one.
TEST_F(HandView, TheStepCloserHintsLeaveThePlayDisplayFree) {
  const auto meet = [](const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  const auto onScreen = [this](const char* path) {
    const engine::SceneObject* object = world.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->Get<engine::Control>()->ScreenRect() : engine::Rect{};
  };
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    ASSERT_NE(PlayUntilTheThrowingHint(screen), nullptr);
    const engine::Rect strip = onScreen("CanvasGame/DistanceHints");
    EXPECT_TRUE(engine::Rect::FromPositionSize({0.0f, 0.0f}, engine::vec2(screen)).Contains(strip.min));
    for (const char* other : {"CanvasGame/PlayMenu/Tutorial_Panel", "CanvasGame/PlayMenu/Scores/Player1_ScorePanel",
                              "CanvasGame/PlayMenu/Scores/Player2_ScorePanel", "CanvasGame/PlayMenu/Time_Panel/Label",
                              "CanvasGame/PlayMenu/Time_Panel/Player1_TimeLeft",
                              "CanvasGame/PlayMenu/Time_Panel/TimeBarBack", "CanvasGame/PlayMenu/CountPanel/Label",
                              "CanvasGame/PlayMenu/CountPanel/Hit_Count_Text"})
      EXPECT_FALSE(meet(strip, onScreen(other))) << other;
  }
}

// Loading the game scene again in the same world (the fuzz target and the
// soak reuse theirs) keeps one frame hook for the hand: it runs once a frame
// and refreshes only the new scene's hand, which still shows in play and
// hides in the start camera's view.
TEST_F(HandView, OneHookAcrossSceneLoads) {
  const HandVisibility::Hook& hook = world.Service<HandVisibility::Hook>();
  StartMatch(0);
  Frame();
  ASSERT_EQ(hook.hands.size(), 1u);
  // A fresh game scene: the managers kept across loads go too.
  for (std::size_t i = world.RootCount(); i-- > 0;) world.Destroy(*world.Root(i));
  world.FlushDestroyed();
  test::ResetGameClassState();
  Load("DartsGame");
  Frame();
  hand = world.FindFirst<HandController>(true);
  game = world.FindFirst<GameMain>();
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(game, nullptr);
  StartMatch(0);
  Frame();
  const int runs = hook.runs;
  Frame();
  EXPECT_EQ(hook.runs, runs + 1);
  ASSERT_EQ(hook.hands.size(), 1u);
  EXPECT_EQ(hook.hands[0].get(), world.FindFirst<HandVisibility>(true));
  EXPECT_TRUE(AllShown());
  game->SwitchCamera(GameMain::CamType::Start);
  Frame();
  EXPECT_FALSE(AnyShown());
}
}  // namespace
