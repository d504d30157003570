// The camera rigs as the match flow uses them: the dart camera's glide and
// its end event, the end camera's avatars, the start camera's avatars.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"
#include "game/GameEventManager.h"
#include "play/DartCameraControl.h"
#include "play/EndCameraControl.h"
#include "play/MoveFromTo.h"
#include "play/StartCamControl.h"
#include "support/WorldFixture.h"

namespace {

int gDartCamEnds = 0;
const engine::Image* gFade = nullptr;
float gFadeAlphaAtEnd = -1.0f;
void NoteDartCamEnd() {
  ++gDartCamEnds;
  if (gFade) gFadeAlphaAtEnd = gFade->alpha();
}
int gStageCamEnds = 0;
void NoteStageCamEnd() { ++gStageCamEnds; }

class Rigs : public test::WorldFixture {
 protected:
  void SetUp() override {
    GameEventManager::ClearAll();
    gDartCamEnds = gStageCamEnds = 0;
    GameEventManager::onDartCamEnd.Subscribe(GameEventManager::OnDartCamEnd::Of<&NoteDartCamEnd>());
    GameEventManager::onStageCamEnd.Subscribe(GameEventManager::OnStageCamEnd::Of<&NoteStageCamEnd>());
  }
  void TearDown() override { GameEventManager::ClearAll(); }
};

TEST_F(Rigs, TheDartCameraEndsAtOnceWithNothingToFollow) {
  DartCameraControl& rig = world.CreateObject("DartCam").Add<DartCameraControl>();
  Frames(1);
  rig.StartTrack(nullptr, false);
  EXPECT_EQ(gDartCamEnds, 1);
  EXPECT_FALSE(rig.IsSequenceRunning("IEMove"));
}

TEST_F(Rigs, TheDartCameraGlidesFor143FramesThenFadesAndEnds) {
  DartCameraControl& rig = world.CreateObject("DartCam").Add<DartCameraControl>();
  rig.MoveDatas = {{{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -0.5f}}};
  rig.MoveDataWin = {{1.0f, 0.0f, -1.0f}, {0.5f, 0.0f, -0.5f}};
  engine::Image& fade = world.CreateObject("Fade").Add<engine::Image>();
  fade.SetAlpha(0.0f);
  gFade = &fade;
  engine::SceneObject& dart = world.CreateObject("Dart");
  dart.transform().SetPosition({0.0f, 1.0f, 2.0f});
  Frames(1);
  rig.StartTrack(&dart, true);  // the win glide
  EXPECT_EQ(rig.GetMoveStart(), engine::vec3(1.0f, 1.0f, 1.0f));
  int frames = 1;  // the first step ran at once
  while (rig.IsSequenceRunning("IEMove") && frames < 1000) {
    Frames(1, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 144);  // 143 moving frames, then the ending step
  EXPECT_LT(rig.GetRate(), 1.0f + 0.007f);
  EXPECT_EQ(gDartCamEnds, 0);  // the screen is still fading to black
  Frames(30, 1.0f / 60.0f);
  EXPECT_EQ(gDartCamEnds, 1);
  EXPECT_EQ(gFadeAlphaAtEnd, 1.0f);  // raised while the screen is black
  Frames(30, 1.0f / 60.0f);
  EXPECT_EQ(fade.alpha(), 0.0f);
  EXPECT_EQ(gDartCamEnds, 1);
  gFade = nullptr;
}

TEST_F(Rigs, TheEndCameraPlacesTheAvatarsByTheFlags) {
  struct Case {
    int mode;
    bool p1Win, p2Win;
    bool p1OnWinnerSpot, p2Shown;
  };
  for (const Case c : {Case{1, true, true, true, true}, Case{1, false, false, false, true},
                       Case{1, true, false, true, true}, Case{0, true, false, false, false}}) {
    engine::SceneObject& cam = world.CreateObject("EndCam");
    EndCameraControl& rig = cam.Add<EndCameraControl>();
    engine::SceneObject& p1 = world.CreateObject("P1");
    engine::SceneObject& p2 = world.CreateObject("P2");
    p1.transform().SetPosition({0.0f, 0.0f, 9.0f});
    engine::SceneObject& win = world.CreateObject("Win");
    win.transform().SetPosition({-1.0f, 0.0f, 5.0f});
    engine::SceneObject& lost = world.CreateObject("Lost");
    lost.transform().SetPosition({1.0f, 0.0f, 5.0f});
    rig.Player1Avatar = &p1;
    rig.Player2Avatar = &p2;
    rig.WinnerTransform = &win;
    rig.LostTransform = &lost;
    rig.WinnerTrackTransform = &win;
    Frames(1);
    EXPECT_FALSE(p1.activeSelf());  // hidden at start
    rig.StartShow(c.mode, c.p1Win, c.p2Win);
    EXPECT_TRUE(p1.activeSelf());
    EXPECT_EQ(p2.activeSelf(), c.p2Shown);
    EXPECT_EQ(p1.transform().position() == win.transform().position(), c.p1OnWinnerSpot);
    if (c.mode == 0) {
      EXPECT_EQ(p1.transform().position().z, 9.0f);  // stays where the scene put it
    }
    Frames(130, 1.0f / 60.0f);  // 125 glide frames, then the fade in (no "Fade": at once)
    EXPECT_GE(gStageCamEnds, 1);
    rig.EndShow();
    EXPECT_FALSE(p1.activeSelf());
    EXPECT_FALSE(p2.activeSelf());
    gStageCamEnds = 0;
    for (auto* o : {&cam, &p1, &p2, &win, &lost}) world.Destroy(*o);
    world.FlushDestroyed();
  }
}

TEST_F(Rigs, TheStartCameraShowsOneAvatarAtATime) {
  StartCamControl& rig = world.CreateObject("StartCam").Add<StartCamControl>();
  engine::SceneObject& a1 = world.CreateObject("A1");
  engine::SceneObject& a2 = world.CreateObject("A2");
  a2.SetActive(false);
  rig.PlayerAvatars = {&a1, &a2};
  Frames(1);
  EXPECT_EQ(rig.GetPlayerAvatar(), &a1);
  rig.InitAnim(1);
  EXPECT_FALSE(a1.activeSelf());
  EXPECT_TRUE(a2.activeSelf());
  rig.InitAnim(0);
  EXPECT_TRUE(a1.activeSelf());
  EXPECT_FALSE(a2.activeSelf());
  rig.HidePlayerAvatar();
  EXPECT_FALSE(a1.activeSelf());
}

// The looping mover: 51 moving frames from start to end, a second's rest,
// then again from the start, which is read anew for every pass.
TEST_F(Rigs, TheMoverSlidesFromStartToEndAgainAndAgain) {
  engine::SceneObject& from = world.CreateObject("From");
  engine::SceneObject& to = world.CreateObject("To");
  to.transform().SetPosition({1.0f, 0.0f, 0.0f});
  engine::SceneObject& moved = world.CreateObject("Moved");
  engine::SceneObject& holder = world.CreateObject("Mover");
  holder.SetActive(false);
  MoveFromTo& mover = holder.Add<MoveFromTo>();
  mover.tran_start = &from;
  mover.tran_end = &to;
  mover.tran_movable = &moved;
  holder.SetActive(true);  // the pass starts when it is enabled
  EXPECT_EQ(moved.transform().position().x, 0.0f);
  int frames = 0;
  while (mover.GetRate() < 1.0f && frames < 200) {
    Frames(1, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 50);  // 51 moving frames, the first when it was enabled
  const float last = moved.transform().position().x;
  EXPECT_LT(last, 1.0f);  // never quite at the end
  EXPECT_GT(last, 0.99999f);
  from.transform().SetPosition({0.0f, 2.0f, 0.0f});
  Frames(58, 1.0f / 60.0f);  // resting
  EXPECT_EQ(moved.transform().position().x, last);
  Frames(4, 1.0f / 60.0f);  // the next pass, from the start that moved
  EXPECT_GT(moved.transform().position().y, 1.9f);
  EXPECT_LT(moved.transform().position().x, 0.1f);
  // Disabled, it stops where it is.
  holder.SetActive(false);
  const engine::vec3 at = moved.transform().position();
  Frames(10, 1.0f / 60.0f);
  EXPECT_EQ(moved.transform().position(), at);
}

}  // namespace
