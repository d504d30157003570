// The input controller: start-up, the choice of the playing person, the
// queries and commands, and the operations outside the per-frame flow.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "ar/BodyAction.h"
#include "ar/Tracker.h"
#include "engine/Log.h"
#include "match/GameMain.h"
#include "play/DartGameConfig.h"

namespace {

using engine::vec3;
using test::Person;
using test::Standing;

class ARInputControllerTest : public test::InputFixture {
 protected:
  // The person key the active body follows (0: none).
  std::uint64_t Playing() {
    // The body holds a tracker handle, not a person key. The key is found by position, which
    // relies on GetBodies listing people in the order of the source's list.
    const ar::TrackedBody b = Body().GetARBody();
    std::vector<ar::TrackedBody> all;
    controller->GetTracker()->GetBodies(all);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == b) return source->Bodies()[i].person;
    // Zero stands for no match, so the people in these tests need keys from 1 upwards.
    return 0;
  }
};

TEST_F(ARInputControllerTest, StartUpMakesOneActiveBodyUnderTheController) {
  engine::LogCapture log;
  EXPECT_EQ(ARInputController::Instance(), controller);  // found in the scene
  EXPECT_TRUE(log.Lines().empty());
  // Set to the opposite of its value after a reset, so the check below can show that the first
  // frame reset the listeners.
  listener->pullRightHnad = false;
  Frames(1);
  ASSERT_NE(controller->GetActiveInputBody(), nullptr);
  EXPECT_EQ(controller->m_inputBodys.size(), 1u);
  EXPECT_EQ(Body().GetUserIndex(), 0);
  EXPECT_EQ(Body().object().parent(), controllerObject);
  EXPECT_FALSE(Body().HasBody());
  EXPECT_EQ(controller->GetActiveBodyIndex(), 0);
  EXPECT_EQ(controller->GetARSessionType(), EARSessionType::e3D);
  EXPECT_TRUE(listener->pullRightHnad);  // the listeners were reset
  EXPECT_TRUE(controllerObject->keptAcrossLoads());
  EXPECT_EQ(controller->GetTracker()->State(), ar::SessionState::Running);
  // A screen change reaches the session's display geometry.
  world.SetScreenSize(800, 600);
  // The new size is passed on during a frame, not by the call that changes the screen.
  Frames(1);
  EXPECT_EQ(controller->GetTracker()->Display(), (ar::DisplayGeometry{800, 600}));
}

// No frame has run, so the controller has made no body yet. The queries and the reset must cope
// with that.
TEST_F(ARInputControllerTest, QueriesWithoutAnActiveBodyGiveTheDefaults) {
  EXPECT_EQ(controller->GetActiveHandIndex(), -1);
  EXPECT_EQ(controller->GetActiveHandScreenPos3D(), engine::vec2(0.0f));
  EXPECT_FALSE(controller->IsFireDart3D());
  EXPECT_EQ(controller->GetBodyTrackingState(), EBodyTrackingState::eBS_LostTracking);
  EXPECT_FALSE(controller->IsPauseAction());
  EXPECT_FALSE(controller->SetActiveInputBody(0));
  controller->ResetGestureData();  // only the listeners
}

TEST_F(ARInputControllerTest, CheckMultiPeopleChoosesWhoPlays) {
  using State = ar::EngineTrackingState;
  struct Case {
    const char* name;
    std::vector<ar::BodyObservation> people;
    std::uint64_t plays;
    int tracked;
  };
  auto at = [](std::uint64_t key, float x, float z, State s = State::Tracking) {
    return Person(key, Standing({x, 0.0f, z}), s);
  };
  // A sideways gap of 0.7 m or more counts as apart in these rows, one of 0.4 m as close. Apart,
  // the smaller squared x wins and depth is ignored: 0.3 at 3 m beats 0.9 at 2 m. Close, the
  // smaller depth wins. The two ties fall to different people.
  const Case cases[] = {
      {"nobody", {}, 0, 0},
      {"one tracked among three", {at(1, 0.0f, -2.0f, State::Paused), at(2, 1.0f, -2.0f), at(3, 0.0f, -2.0f, State::Paused)}, 2, 1},
      {"apart: nearer the axis", {at(1, -0.2f, -2.0f), at(2, 0.5f, -2.0f)}, 1, 2},
      {"apart: nearer the axis, second", {at(1, 0.9f, -2.0f), at(2, -0.3f, -3.0f)}, 2, 2},
      {"close: nearer the camera", {at(1, -0.2f, -2.5f), at(2, 0.2f, -2.0f)}, 2, 2},
      {"close: nearer the camera, first", {at(1, -0.2f, -1.9f), at(2, 0.2f, -2.0f)}, 1, 2},
      {"close, equal depth: the second", {at(1, -0.2f, -2.0f), at(2, 0.2f, -2.0f)}, 2, 2},
      {"equal squares: the first", {at(1, 0.4f, -2.0f), at(2, -0.4f, -2.0f)}, 1, 2},
  };
  Frames(1);
  for (const Case& c : cases) {
    SetPeople(c.people);
    // The choice is made anew in one frame. Each tie row follows a row with the other winner, so a
    // choice merely carried over would fail.
    Frames(1);
    EXPECT_EQ(Playing(), c.plays) << c.name;
    EXPECT_EQ(controller->m_peopleTrackedCount, c.tracked) << c.name;
  }
}

TEST_F(ARInputControllerTest, ThreePeopleOrAMissingBodyCentreKeepThePreviousChoice) {
  Frames(1);
  SetPeople({Person(1, Standing({-0.2f, 0.0f, -2.0f})), Person(2, Standing({0.6f, 0.0f, -2.0f}))});
  Frames(1);
  ASSERT_EQ(Playing(), 1u);
  // Both newcomers are nearer to the axis and to the camera than person 1, so either rule would
  // drop person 1 if it were applied to three people.
  SetPeople({Person(1, Standing({-0.2f, 0.0f, -2.0f})), Person(2, Standing({0.0f, 0.0f, -1.5f})),
             Person(3, Standing({0.1f, 0.0f, -1.4f}))});
  Frames(2);
  EXPECT_EQ(Playing(), 1u);
  EXPECT_EQ(controller->m_peopleTrackedCount, 3);
  // Person 2 stands close to person 1 and nearer to the camera, and would win if the centre were
  // known. Without it the two cannot be compared, so nothing changes.
  ar::SkeletonMap noCentre = Standing({0.0f, 0.0f, -1.5f});
  noCentre.erase(SkeletonPointName::Body_Center);
  SetPeople({Person(1, Standing({-0.2f, 0.0f, -2.0f})), Person(2, noCentre)});
  Frames(2);
  EXPECT_EQ(Playing(), 1u);
}

TEST_F(ARInputControllerTest, OffTheARPlatformTheTrackerIsNotPolled) {
  DartGameConfig::Platform = DartPlatform::PC;
  SetPeople({Person(1, Standing({0.0f, 0.0f, -2.0f}))});
  // The body is still made off the AR platform. It simply never gets a person, which is why the
  // state reads as lost tracking.
  Frames(3);
  DartGameConfig::Platform = DartPlatform::AR;
  EXPECT_FALSE(Body().HasBody());
  EXPECT_EQ(controller->GetBodyTrackingState(), EBodyTrackingState::eBS_LostTracking);
}

TEST_F(ARInputControllerTest, ThePausePostureIsTheTrackersActionCode4) {
  ar::BodyObservation p = Person(1, Standing({0.0f, 0.0f, -2.0f}));
  p.action = ar::kBodyActionPause;
  SetPeople({p});
  Frames(2);
  EXPECT_TRUE(controller->IsPauseAction());
  // The observation is changed in place, so the same person remains and the posture alone differs
  // in the next frame.
  source->Bodies()[0].action = ar::kBodyActionNone;
  Frames(1);
  EXPECT_FALSE(controller->IsPauseAction());
}

TEST_F(ARInputControllerTest, TogglePushDartResetsOnlyWhenEnabling) {
  Frames(1);
  listener->raiseLeftHand = true;
  listener->pushRightHnad = true;
  // Record 3 is Dart in the order of registration. State and progress are given values that a
  // reset would clear.
  Body().playerGesturesData[3].state = 2;
  Body().playerGesturesData[3].progress = 0.7f;
  controller->TogglePushDart(false);
  EXPECT_TRUE(listener->raiseLeftHand);
  EXPECT_EQ(Body().playerGesturesData[3].state, 2);
  // A clock time of its own, so the start time of 7.0 can come from this reset alone.
  clock.Set(7.0);
  controller->TogglePushDart(true);
  EXPECT_FALSE(listener->raiseLeftHand);
  EXPECT_FALSE(listener->pushRightHnad);
  EXPECT_EQ(Body().playerGesturesData[3].state, 0);
  EXPECT_EQ(Body().playerGesturesData[3].progress, 0.0f);
  EXPECT_EQ(Body().playerGesturesData[3].startTrackingAtTime, 7.0f);
}

TEST_F(ARInputControllerTest, ToggleARSessionLogsAndForwardsOnlyWithASessionObject) {
  Frames(1);
  engine::LogCapture log;
  // Passing true switches the session off and false switches it on. The flag and the log line
  // change in any case, but the tracker is paused or resumed only when SessionObj is set.
  controller->ToggleARSession(true);
  EXPECT_TRUE(log.Contains("bARSessionEnableFalse"));
  EXPECT_FALSE(controller->bARSessionEnable);
  EXPECT_EQ(controller->GetTracker()->State(), ar::SessionState::Running);  // no session object: not paused
  // Any scene object will do here, as its presence is what opens the way to the tracker.
  controller->SessionObj = controllerObject;
  controller->ToggleARSession(true);
  EXPECT_EQ(controller->GetTracker()->State(), ar::SessionState::Paused);
  controller->ToggleARSession(false);
  EXPECT_TRUE(log.Contains("bARSessionEnableTrue"));
  EXPECT_TRUE(controller->bARSessionEnable);
  EXPECT_EQ(controller->GetTracker()->State(), ar::SessionState::Running);
}

TEST_F(ARInputControllerTest, SetActiveInputBodyReplacesAndDestroysTheOldBody) {
  Frames(1);
  ARInputBody* first = &Body();
  engine::SceneObject& o = world.CreateObject("second", controllerObject);
  ARInputBody& second = o.Add<ARInputBody>();
  // An empty handle gives a body that follows nobody. It must also be entered in m_inputBodys
  // under its index, because SetActiveInputBody looks it up there.
  second.Initialize(ar::TrackedBody{}, 1);
  controller->m_inputBodys[1] = &second;
  // An unknown index is refused before anything is touched, so the first body stays active.
  EXPECT_FALSE(controller->SetActiveInputBody(5));
  EXPECT_EQ(controller->GetActiveInputBody(), first);
  EXPECT_TRUE(controller->SetActiveInputBody(1));
  EXPECT_EQ(controller->GetActiveInputBody(), &second);
  EXPECT_EQ(controller->GetActiveBodyIndex(), 1);
  // The replaced body is stripped of its gestures and destroyed by the switch itself. No frame
  // runs before these reads through the old pointer.
  EXPECT_TRUE(first->playerGesturesData.empty());
  EXPECT_TRUE(first->isDestroyed());
  // Removing the active body also clears the active pointer, so it does not outlast the map entry.
  controller->RemoveInvalidBody(1);
  EXPECT_EQ(controller->GetActiveInputBody(), nullptr);
  EXPECT_EQ(controller->m_inputBodys.count(1), 0u);
}

TEST_F(ARInputControllerTest, SwitchingTheSessionTypeRestartsTheSession) {
  Frames(1);
  engine::LogCapture log;
  // The sequence logs at once and then waits, so the type is still the old one here and changes
  // during the next frame.
  controller->StartSequence("LatentSwitchSessionType", controller->LatentSwitchSessionType(EARSessionType::e2D));
  EXPECT_TRUE(log.Contains("SwitchSessionType:e2D"));
  EXPECT_EQ(controller->GetARSessionType(), EARSessionType::e3D);  // after 0.1 s
  Frames(1);
  EXPECT_EQ(controller->GetARSessionType(), EARSessionType::e2D);
  EXPECT_EQ(controller->GetTracker()->Config(), ar::SessionConfig::Body2D);
  EXPECT_EQ(controller->GetTracker()->State(), ar::SessionState::Running);
  EXPECT_EQ(log.Count("SwitchSessionType:"), 1);  // no session object: empty text
}

TEST_F(ARInputControllerTest, AssignNearestBodyAndCheckTrackingBody) {
  Frames(1);
  DartGameConfig::Platform = DartPlatform::PC;  // no choice of its own each frame
  // Person 2 is the farthest from the axis but the nearest to the camera, so depth alone decides.
  SetPeople({Person(1, Standing({0.0f, 0.0f, -2.5f})), Person(2, Standing({0.9f, 0.0f, -1.5f})),
             Person(3, Standing({0.0f, 0.0f, -2.0f}))});
  Frames(1);
  controller->AssignNearestBody();
  EXPECT_EQ(Playing(), 2u);
  DartGameConfig::Platform = DartPlatform::AR;

  // CheckTrackingBody makes the first tracked body active when the active one is lost.
  controller->m_activeInputBody = nullptr;
  controller->StartSequence("CheckTrackingBody", controller->CheckTrackingBody(0.5f));
  Frames(1);
  EXPECT_EQ(controller->GetActiveInputBody(), nullptr);  // nobody follows a person
  // The active pointer is null, so the body is given a person by hand. The check can then find a
  // tracked body when it comes round again.
  controller->m_inputBodys[0]->AssignNewBody(controller->newBodys[0]);
  Frames(2);
  EXPECT_EQ(controller->GetActiveInputBody(), controller->m_inputBodys[0].get());
}

TEST_F(ARInputControllerTest, TheTwoDHandPathTakesTheHigherWrist) {
  Frames(1);
  ar::SkeletonMap map = Standing({0.0f, 0.0f, -2.0f});
  // The right wrist is higher in the image, 0.5 against 0.1, so the right hand with index 1 must
  // win.
  map.find(SkeletonPointName::Right_Wrist)->coord2D = vec3(0.2f, 0.5f, 0.0f);
  map.find(SkeletonPointName::Left_Wrist)->coord2D = vec3(-0.2f, 0.1f, 0.0f);
  SetPeople({Person(1, map)});
  Frames(1);
  // The handle and the camera have to be in place before _CollectJointInfo, which is called here
  // outside the frame flow.
  controller->m_body = Body().GetARBody();
  controller->m_skeletonCamera = camera;
  controller->_CollectJointInfo();
  EXPECT_EQ(controller->ActiveHandIndex, 1);
  // Image x runs opposite to the screen's: x 0.2 is at viewport 0.4.
  EXPECT_NEAR(controller->GetActiveHandScreenPos().x, 0.4f * 1280.0f, 1e-3f);
  // Image y runs from -1 to 1 upwards: (1 + 0.5) / 2 = 0.75, or 540 pixels. For x the sign is
  // turned: (1 - 0.2) / 2 = 0.4, or 512 pixels.
  EXPECT_NEAR(controller->GetActiveHandScreenPos().y, 0.75f * 720.0f, 1e-3f);
  EXPECT_EQ(controller->Right_Wrist_MoveSpeed, vec3(0.0f));  // first sight: no velocity
  const vec3 world3 = controller->CalcJointWorldLoc(vec3(0.0f));
  // A point in the middle of the image is placed at a depth of 3.
  EXPECT_NEAR(world3.z, 3.0f, 1e-4f);
}

// The owned bodies are walked in the order they were added, not by user
// index: a body added later under a smaller index comes after.
TEST_F(ARInputControllerTest, CheckTrackingBodyTakesTheFirstTrackedBodyInTheOrderAdded) {
  Frames(1);
  DartGameConfig::Platform = DartPlatform::PC;  // no choice of its own each frame
  SetPeople({Person(1, Standing({0.0f, 0.0f, -2.0f})), Person(2, Standing({0.5f, 0.0f, -2.0f}))});
  Frames(1);
  ARInputBody* bodies[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::int32_t index = i == 0 ? 5 : 2;  // added 5 first, then 2
    ARInputBody& b = world.CreateObject("extra" + std::to_string(index), controllerObject).Add<ARInputBody>();
    b.Initialize(ar::TrackedBody{}, index);
    controller->m_inputBodys[index] = &b;
    bodies[i] = &b;
  }
  std::vector<ar::TrackedBody> all;
  controller->GetTracker()->GetBodies(all);
  // The two handles are indexed next, so the test must stop here if the tracker lists fewer.
  ASSERT_EQ(all.size(), 2u);
  // Both added bodies follow a tracked person, so the order alone decides between them. Body 0
  // came earlier but has no person off the AR platform, so it is passed over.
  bodies[0]->AssignNewBody(all[0]);
  bodies[1]->AssignNewBody(all[1]);
  controller->m_activeInputBody = nullptr;
  controller->StartSequence("CheckTrackingBody", controller->CheckTrackingBody(0.5f));
  Frames(3);
  EXPECT_EQ(controller->GetActiveInputBody(), bodies[0]);
  EXPECT_EQ(controller->GetActiveBodyIndex(), 5);
  DartGameConfig::Platform = DartPlatform::AR;
}

// The skeleton debug view waits for the match controller's current camera;
// the scene's main camera does not stand in for it.
TEST_F(ARInputControllerTest, TheSkeletonDebugViewWaitsForTheMatchCamera) {
  Frames(1);
  SetPeople({Person(1, Standing({0.0f, 0.0f, -2.0f}))});
  Frames(1);
  source->Set({Person(2, Standing({0.3f, 0.0f, -2.0f}))});  // first seen in the next frame
  GameMain::CurrentCam = nullptr;
  Frames(1);
  controller->ShowSkeletonDebugView();
  // The main camera is active all the while, yet neither the camera nor the body is taken. An id
  // of 0 means that no person has been picked up.
  EXPECT_EQ(controller->m_skeletonCamera.get(), nullptr);
  EXPECT_EQ(controller->m_body.id, 0u);
  // Another new person, so that there is again someone first seen in the frame that now has a
  // match camera.
  source->Set({Person(3, Standing({-0.3f, 0.0f, -2.0f}))});
  GameMain::CurrentCam = camera;
  Frames(1);
  controller->ShowSkeletonDebugView();
  EXPECT_EQ(controller->m_skeletonCamera.get(), camera);
  EXPECT_NE(controller->m_body.id, 0u);
  // CurrentCam is static and would otherwise go on pointing at a camera of this test's world.
  GameMain::CurrentCam = nullptr;
}

}  // namespace
