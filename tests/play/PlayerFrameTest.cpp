// The player's frame: where the cursor comes from, the dwell click, the
// hand model, the crosshair's colour, the board range and when a throw is
// made; the hand's release and regrab; the order of the status operations'
// steps as a listener of the hub sees it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ar/ManualSource.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"
#include "input/GestureListener.h"
#include "game/GameEventManager.h"
#include "play/HandController.h"
#include "play/PlayerController.h"
#include "support/WorldFixture.h"

namespace {

using engine::vec2;
using engine::vec3;

std::vector<vec2> gThrows;  // aim points of requireSpawnDart
void NoteThrow(engine::Transform*, float x, float y, PlayerIndex) { gThrows.push_back({x, y}); }

// What a listener of playerIndexChange sees of the player when it is raised.
struct Seen {
  PlayerIndex raised;
  PlayerIndex current;
  PlayStatus status;
  int mode;
  bool cursorShown;
  bool handShown;
};
std::vector<Seen> gSeen;
void NoteIndex(PlayerIndex index) {
  const PlayerController* p = PlayerController::Instance();
  gSeen.push_back({index, p->GetCurrentPlayerIndex(), p->GetPlayStatus(), p->GetPlayMode(),
                   p->GetCursorImage()->enabled(), p->GetHandObj()->activeSelf()});
}

// A small game scene: a main camera 2 units in front of a board-sized target
// on the "Board" layer, the game canvas with the cursor, its ring and one
// button, the UI camera, the input controller with its listener, and the
// hand model holding a dart.
class PlayerFrame : public test::WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;  // seconds, exact in binary

  void SetUp() override {
    Reset();
    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag(std::string(engine::Camera::kMainCameraTag));
    cam.transform().SetPosition({0.0f, 0.0f, -2.0f});
    camera = &cam.Add<engine::Camera>();
    engine::SceneObject& board = world.CreateObject("Board");
    board.SetLayer(world.LayerIndex("Board"));
    board.Add<engine::BoxCollider>().size = {2.0f, 2.0f, 0.01f};

    engine::SceneObject& uiCam = world.CreateObject("UICamera");
    uiCam.Add<engine::Camera>();
    engine::SceneObject& canvasObj = world.CreateObject("CanvasGame");
    engine::Canvas& canvas = canvasObj.Add<engine::Canvas>();
    canvas.worldCamera = uiCam.Get<engine::Camera>();
    button = &world.CreateObject("Button", &canvasObj).Add<engine::Image>();
    button->anchoredPosition = {-700.0f, 300.0f};  // near the top-left corner, 100 x 100 units
    engine::SceneObject& cursorObj = world.CreateObject("Cursor", &canvasObj);
    cursor = &cursorObj.Add<engine::Image>();
    cursor->raycastTarget = false;
    progress = &world.CreateObject("CursorProgress", &cursorObj).Add<engine::Image>();
    progress->raycastTarget = false;

    engine::SceneObject& inputObj = world.CreateObject("ARInputController");
    session = &inputObj.Add<ARSession>();
    auto manual = std::make_unique<ar::ManualSource>();
    bodies = manual.get();
    session->SetSource(std::move(manual));
    listener = &inputObj.Add<GestureListener>();
    input = &inputObj.Add<ARInputController>();

    hand = &world.CreateObject("Hand");
    hand->transform().SetPosition({0.1f, -0.2f, -1.6f});
    auto launch = std::make_shared<engine::AnimationClip>();
    launch->name = "HandTransLaunch";
    launch->length = 0.35f;
    hand->Add<engine::ClipPlayer>().AddClip(launch);
    engine::SceneObject& model = world.CreateObject("HandModel", hand);
    engine::Animator& animator = model.Add<engine::Animator>();
    animator.parameters = {{"isGrabbing", false}};
    dartHolder = &world.CreateObject("DartHolder", &model);
    handController = &model.Add<HandController>();
    handController->DartHolder = dartHolder;
    spawn = &world.CreateObject("DartSpawn");

    player = &world.CreateObject("PlayerController").Add<PlayerController>();
    player->Config(hand, spawn);
    GameEventManager::onRequireSpawnDart.Subscribe(GameEventManager::OnRequireSpawnDart::Of<&NoteThrow>());
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    GameEventManager::ClearAll();
    PlayerController::ResetClassState();
    ARInputController::ResetClassState();
    gThrows.clear();
    gSeen.clear();
  }

  // One frame; what was fed to the input before it is this frame's input.
  void Frame(float delta = kFrame) {
    Frames(1, delta);
    world.input().BeginFrame();
  }
  vec2 ScreenOf(vec3 at) const { return vec2(camera->WorldToScreenPoint(at)); }
  // Puts the cursor on a screen point with a finger that stays down.
  void DragTo(vec2 at, float delta = kFrame) {
    world.input().TouchDown(1, at + vec2(5.0f));
    Frame(delta);
    world.input().TouchMove(1, at);
    Frame(delta);
  }
  void Lift(vec2 at) { world.input().TouchUp(1, at); }
  void Play() { player->TogglePlay(PlayStatus::Start, 0); }

  engine::Camera* camera = nullptr;
  engine::Image* button = nullptr;
  engine::Image* cursor = nullptr;
  engine::Image* progress = nullptr;
  ARSession* session = nullptr;
  ar::ManualSource* bodies = nullptr;
  GestureListener* listener = nullptr;
  ARInputController* input = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* dartHolder = nullptr;
  engine::SceneObject* spawn = nullptr;
  HandController* handController = nullptr;
  PlayerController* player = nullptr;
  const vec2 kOnBoard{640.0f, 360.0f};
};

TEST_F(PlayerFrame, TheFirstFingerMovesTheCursorOnlyWhileItMoves) {
  world.input().TouchDown(1, {300.0f, 200.0f});
  Frame();
  EXPECT_EQ(player->GetCursorScreenPos(), vec2(0.0f));  // a new touch does not move it
  world.input().TouchMove(1, {320.0f, 240.0f});
  world.input().TouchDown(2, {900.0f, 500.0f});
  world.input().TouchMove(2, {910.0f, 510.0f});
  Frame();
  EXPECT_EQ(player->GetCursorScreenPos(), vec2(320.0f, 240.0f));  // the first finger counts
  Frame();  // stationary
  Lift({400.0f, 400.0f});
  Frame();
  EXPECT_EQ(player->GetCursorScreenPos(), vec2(320.0f, 240.0f));
  Frame();  // no touch, no hand: the cursor keeps its place
  EXPECT_EQ(player->GetCursorScreenPos(), vec2(320.0f, 240.0f));
  // The cursor control sits under the cursor on the canvas.
  EXPECT_NEAR(cursor->screenPosition().x, 320.0f, 0.01f);
  EXPECT_NEAR(cursor->screenPosition().y, 240.0f, 0.01f);
}

TEST_F(PlayerFrame, TheHandStandsStillWhileAimedAndCatchesUpAfter) {
  // A person whose right wrist gives a hand cursor, held still.
  ar::SkeletonMap body;
  using J = ar::SkeletonPointName;
  auto put = [&](J j, vec3 p) {
    ar::JointSample s;
    s.valid2D = s.valid3D = true;
    s.coord3D = p;
    s.confidence = 1.0f;
    body.set(j, s);
  };
  const vec3 c{0.0f, 0.0f, -2.2f};
  put(J::Head_Top, c + vec3(0, 0.75f, 0));
  put(J::Neck, c + vec3(0, 0.5f, 0));
  put(J::Right_Shoulder, c + vec3(-0.19f, 0.5f, 0));
  put(J::Right_Elbow, c + vec3(-0.22f, 0.3f, 0.2f));
  put(J::Right_Wrist, c + vec3(-0.25f, 0.45f, 0.35f));
  put(J::Left_Shoulder, c + vec3(0.19f, 0.5f, 0));
  put(J::Left_Elbow, c + vec3(0.22f, 0.22f, 0));
  put(J::Left_Wrist, c + vec3(0.24f, -0.05f, 0));
  put(J::Right_Hip, c + vec3(-0.1f, 0, 0));
  put(J::Left_Hip, c + vec3(0.1f, 0, 0));
  put(J::Right_Knee, c + vec3(-0.1f, -0.45f, 0));
  put(J::Left_Knee, c + vec3(0.1f, -0.45f, 0));
  put(J::Right_Ankle, c + vec3(-0.1f, -0.9f, 0));
  put(J::Left_Ankle, c + vec3(0.1f, -0.9f, 0));
  put(J::Body_Center, c);
  ar::BodyObservation person;
  person.person = 1;
  person.state = ar::EngineTrackingState::Tracking;
  person.skeleton = body;
  bodies->Set({person});
  for (int i = 0; i < 24; ++i) {
    listener->bIsAiming = true;  // the aiming pose, as the recogniser reports it
    Frame();
  }
  ASSERT_NE(input->GetActiveHandIndex(), -1);
  EXPECT_EQ(player->GetCursorScreenPos(), vec2(0.0f));
  const vec2 h = input->GetActiveHandScreenPos3D();  // settled: the body has held still
  ASSERT_GT(glm::length(h), 100.0f);
  listener->bIsAiming = false;
  Frame();
  const vec2 once = h * (3.0f * kFrame);
  EXPECT_NEAR(player->GetCursorScreenPos().x, once.x, 0.01f);
  EXPECT_NEAR(player->GetCursorScreenPos().y, once.y, 0.01f);
  Frame();
  const vec2 twice = once + (h - once) * (3.0f * kFrame);
  EXPECT_NEAR(player->GetCursorScreenPos().x, twice.x, 0.01f);
  // The hand drives the cursor: a finger is not listened to meanwhile.
  world.input().TouchDown(1, {10.0f, 10.0f});
  Frame();
  world.input().TouchMove(1, {20.0f, 20.0f});
  Frame();
  EXPECT_GT(player->GetCursorScreenPos().x, twice.x);
}

TEST_F(PlayerFrame, DwellOnAControlClicksAfterItsDurationThenEveryFrame) {
  const vec2 onButton = button->screenPosition();
  clock.Advance(10.0);  // real time well past start-up
  DragTo(onButton);     // on the button from the second frame on
  const double since = clock.Seconds() - kFrame;  // real time of the last frame off the controls
  // ClickStayDuration 1.5 s: progress rises linearly with real time.
  for (int i = 1; i <= 95; ++i) {
    const float expected = static_cast<float>((clock.Seconds() - since) / 1.5);
    EXPECT_NEAR(player->GetLeftHandClickProgress(), expected, 1e-4f) << i;
    EXPECT_NEAR(progress->fill(), expected, 1e-4f);
    Frame();
  }
  // 96 frames of 1/64 s = 1.5 s: the click is found and consumed at once.
  EXPECT_EQ(player->GetLeftHandClickProgress(), 0.0f);
  EXPECT_EQ(progress->fill(), 0.0f);
  EXPECT_FALSE(player->IsHandCursorClickDetected());  // consumed by the player's own frame
  Frame();
  EXPECT_EQ(player->GetLeftHandClickProgress(), 0.0f);  // found again, and consumed again
  // Off the controls the dwell starts again from nothing.
  world.input().TouchMove(1, kOnBoard);
  Frame();
  world.input().TouchMove(1, onButton);
  Frame();
  EXPECT_NEAR(player->GetLeftHandClickProgress(), kFrame / 1.5f, 1e-4f);
}

TEST_F(PlayerFrame, TheBoardRangeCountsOnlyTheHitsXAndY) {
  Play();
  struct Case {
    vec3 at;
    bool inRange;
  };
  const Case cases[] = {
      {{0.2f, 0.1f, 0.0f}, false},  // 0.2236 from the centre
      {{0.2f, 0.05f, 0.0f}, true},  // 0.206
      {{0.0f, 0.0f, 0.0f}, true},
      {{-0.214f, 0.0f, 0.0f}, true},
      {{0.0f, -0.216f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    DragTo(ScreenOf(c.at));
    Lift(ScreenOf(c.at));
    gThrows.clear();
    Frame();
    EXPECT_EQ(gThrows.size(), c.inRange ? 1u : 0u) << c.at.x << ", " << c.at.y;
    Frames(16, kFrame);  // the hand has its next dart
  }
  // No board under the cursor: off the target entirely.
  DragTo({5.0f, 5.0f});
  Lift({5.0f, 5.0f});
  gThrows.clear();
  Frame();
  EXPECT_TRUE(gThrows.empty());
}

TEST_F(PlayerFrame, APushThrowsOncePerIntervalAndALiftedFingerWhenTheHandHoldsADart) {
  clock.Advance(10.0);  // the interval counts from the last throw, at first from start-up
  Play();
  DragTo(kOnBoard);
  listener->pushRightHnad = true;
  Frame();
  ASSERT_EQ(gThrows.size(), 1u);
  EXPECT_EQ(gThrows[0], kOnBoard);
  EXPECT_FALSE(handController->IsHoldingDart());
  // 0.5 s later (DartInterval 0.8): the push gives nothing and is lost.
  Frames(31, kFrame);
  listener->pushRightHnad = true;
  Frame();
  EXPECT_EQ(gThrows.size(), 1u);
  EXPECT_FALSE(listener->pushRightHnad);
  Frames(19, kFrame);  // 0.797 s: a lost push stays lost
  EXPECT_EQ(gThrows.size(), 1u);
  listener->pushRightHnad = true;
  Frame();  // 0.8125 s: past the interval, this one throws
  EXPECT_EQ(gThrows.size(), 2u);
  // 0.5 s later again: the push is lost, a finger lifted in the same frame throws.
  Frames(31, kFrame);
  listener->pushRightHnad = true;
  Lift(kOnBoard);
  Frame();
  EXPECT_EQ(gThrows.size(), 3u);
  EXPECT_FALSE(listener->pushRightHnad);
}

TEST_F(PlayerFrame, ALiftedFingerWaitsForTheNextDartInTheHand) {
  Play();
  DragTo(kOnBoard);
  Lift(kOnBoard);
  Frame();
  ASSERT_EQ(gThrows.size(), 1u);
  // 0.11 s after: no dart in the hand yet.
  world.input().TouchDown(1, kOnBoard);
  Frames(6, kFrame);
  Lift(kOnBoard);
  Frame();  // 7/64 s
  EXPECT_EQ(gThrows.size(), 1u);
  EXPECT_FALSE(handController->IsHoldingDart());
  // 0.2 s after: the hand holds the next dart.
  world.input().TouchDown(1, kOnBoard);
  Frames(5, kFrame);
  Lift(kOnBoard);
  Frame();  // 13/64 s
  EXPECT_EQ(gThrows.size(), 2u);
}

TEST_F(PlayerFrame, OnlyPlayThrowsWhileReadyAimsAndOtherStatusesLeaveTheHandAlone) {
  player->ReadyPlay();
  DragTo(kOnBoard);
  listener->pushRightHnad = true;
  Lift(kOnBoard);
  Frame();
  EXPECT_TRUE(gThrows.empty());
  EXPECT_TRUE(listener->pushRightHnad);  // not even read
  EXPECT_GT(cursor->color.a, 0.5f);      // the crosshair shows over the board
  player->PausePlay();
  const vec3 handAt = hand->transform().position();
  const float alpha = cursor->color.a;
  DragTo({100.0f, 100.0f});
  EXPECT_EQ(hand->transform().position(), handAt);
  EXPECT_EQ(cursor->color.a, alpha);
}

TEST_F(PlayerFrame, TheHandFollowsTheCursorAndTheCrosshairFadesOverTheBoard) {
  Play();
  constexpr float kSixteenth = 0.0625f;  // seconds: coarse frames show the easing factors
  // Viewport (0.5, 0.75) leaves the hand where it started (no forward push).
  DragTo({640.0f, 540.0f}, kSixteenth);
  const vec3 init = player->GetHandInitLoc();
  EXPECT_NEAR(glm::length(hand->transform().position() - init), 0.0f, 1e-6f);
  // The corner (0, 0): 0.09 left and 0.0675 down.
  cursor->color.a = 1.0f;
  DragTo({0.0f, 0.0f}, kSixteenth);
  const vec3 d = hand->transform().position() - init;
  EXPECT_NEAR(d.x, -0.09f, 1e-5f);
  EXPECT_NEAR(d.y, -0.0675f, 1e-5f);
  EXPECT_NEAR(d.z, 0.0f, 1e-6f);
  EXPECT_EQ(cursor->color.a, 0.0f);  // 20 x 1/16 > 1: off the board it is gone at once
  // A forward push eases in at 10 x delta time.
  player->SetHandAngleOffset(0.1f);
  world.input().TouchMove(1, {0.0f, 0.0f});
  Frame(kSixteenth);
  EXPECT_NEAR(hand->transform().position().z - init.z, 0.1f * 0.625f * 1.2f, 1e-5f);
  // Over the board the crosshair comes back.
  world.input().TouchMove(1, kOnBoard);
  Frame(kSixteenth);
  EXPECT_EQ(cursor->color.a, 1.0f);
}

TEST_F(PlayerFrame, ReleasingTheDartOpensTheHandAndRegrabsAfter175ms) {
  engine::Animator& animator = *handController->GetAnimator();
  engine::ClipPlayer& clips = *handController->GetClipPlayer();
  Frame();
  handController->ReleaseDart();
  EXPECT_TRUE(animator.GetBool("isGrabbing"));
  EXPECT_FALSE(dartHolder->activeSelf());
  EXPECT_TRUE(clips.IsPlaying("HandTransLaunch"));
  EXPECT_FALSE(handController->IsHoldingDart());
  Frames(8, kFrame);  // 0.125 s
  EXPECT_TRUE(animator.GetBool("isGrabbing"));
  Frame();  // 0.14 s: the fingers close
  EXPECT_FALSE(animator.GetBool("isGrabbing"));
  EXPECT_FALSE(handController->IsHoldingDart());
  Frames(2, kFrame);
  EXPECT_FALSE(handController->IsHoldingDart());
  Frame();  // 0.1875 s: the next dart is in the hand
  EXPECT_TRUE(dartHolder->activeSelf());
  EXPECT_TRUE(handController->IsHoldingDart());
  // Restart closes the hand at once, without touching the holding flag.
  handController->ReleaseDart();
  handController->Restart();
  EXPECT_FALSE(animator.GetBool("isGrabbing"));
  EXPECT_TRUE(dartHolder->activeSelf());
  EXPECT_FALSE(clips.isPlaying());
  EXPECT_FALSE(handController->IsHoldingDart());
}

TEST_F(PlayerFrame, StatusOperationsRaiseTheIndexChangeAtTheirStep) {
  player->TogglePlay(PlayStatus::Wait, 1);  // cursor hidden; no index change in this mode
  hand->SetActive(false);
  GameEventManager::onPlayerIndexChange.Subscribe(GameEventManager::OnPlayerIndexChange::Of<&NoteIndex>());
  // Status and mode first, then the index; the hand and the cursor after it.
  player->TogglePlay(PlayStatus::Start, 1);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(cursor->enabled());
  player->TogglePlay(PlayStatus::SwitchPlayer, 1);
  // The index is raised before anything is written, the cursor switched last.
  player->SwitchPlayer(PlayerIndex::Player_2);
  player->TogglePlay(PlayStatus::Wait, 0);
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0].raised, PlayerIndex::Player_1);
  EXPECT_EQ(gSeen[0].status, PlayStatus::Start);
  EXPECT_EQ(gSeen[0].mode, 1);
  EXPECT_FALSE(gSeen[0].cursorShown);
  EXPECT_FALSE(gSeen[0].handShown);
  EXPECT_EQ(gSeen[1].raised, PlayerIndex::Player_2);
  EXPECT_EQ(gSeen[1].current, PlayerIndex::Player_1);
  EXPECT_EQ(gSeen[1].status, PlayStatus::SwitchPlayer);
  EXPECT_FALSE(gSeen[1].cursorShown);
  EXPECT_EQ(player->GetPlayStatus(), PlayStatus::Wait);
  EXPECT_EQ(gSeen[2].raised, PlayerIndex::Player_1);
  EXPECT_EQ(gSeen[2].current, PlayerIndex::Player_2);  // written after the raise
  EXPECT_EQ(gSeen[2].status, PlayStatus::Wait);
  EXPECT_EQ(gSeen[2].mode, 0);
  EXPECT_TRUE(gSeen[2].cursorShown);  // hidden only after the raise
}

}  // namespace
