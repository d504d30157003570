// The gesture recogniser's state machines, one table of frames per gesture:
// joint positions and times in, the record's step, progress and flags out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/ARGestures.h"

namespace {

using engine::vec3;
using J = SkeletonPointName;

// One body's joints in the body-local frame, every joint tracked unless told.
struct Body {
  // Indexed by the joint's enum value, as is tracked, so the two arrays have to be read with the
  // same index.
  JointPositions pos{};
  JointFlags tracked{};
  Body() { tracked.fill(true); }
  // Returns the body itself so that calls can be chained. On a temporary, as in Arm, the result
  // must be copied, as returning by value does; a reference to it would dangle.
  Body& Set(J j, vec3 p) {
    pos[static_cast<std::size_t>(j)] = p;
    return *this;
  }
  Body& Untrack(J j) {
    tracked[static_cast<std::size_t>(j)] = false;
    return *this;
  }
};

// Right arm: wrist, elbow, shoulder.
Body Arm(vec3 wrist, vec3 elbow = vec3(0.0f), vec3 shoulder = vec3(0.0f, 0.0f, -0.3f)) {
  // With the default elbow at the origin, the wrist position is also the forearm vector, and the
  // default shoulder lies 30 cm behind the elbow.
  return Body().Set(J::Right_Wrist, wrist).Set(J::Right_Elbow, elbow).Set(J::Right_Shoulder, shoulder);
}

// Replaces the controller's posture tests with two switches, so a table can choose the answer for
// each frame without building a matching pose.
struct Answers final : ARGestures::BodyQuestions {
  bool fire = false;
  bool pause = false;
  bool IsFireDart3D() const override { return fire; }
  bool IsPauseAction() const override { return pause; }
};

// One frame: time, body, fire and pause go in; state, progress, complete and cancelled are what
// the record must show afterwards. The tables fill it by position, so reordering members would
// silently change their meaning. The tail "false, false, false, true" means neither complete nor
// cancelled, no fire, but the pause posture held.
struct Step {
  float t;
  Body body;
  int state;
  float progress;
  bool complete = false;
  bool cancelled = false;
  bool fire = false;   // the controller's fire-dart answer this frame
  bool pause = false;  // the controller's pause-posture answer this frame
};

// The steps run on one record, so their times must be read as one continuous take; the name only
// labels failures.
struct Case {
  std::string name;
  Gestures gesture;
  std::vector<Step> steps;
};

// Feeds the frames in order to a single record, which is what lets holds, timeouts and a lingering
// cancelled flag show up. The answers are set before each call, since the recogniser asks for them
// during it. A mismatch does not stop the run, so after one wrong step later failures may just be
// its consequences. The final record is returned for checks the table has no column for.
GestureData RunCase(const Case& c) {
  GestureData g;
  g.gesture = c.gesture;
  Answers answers;
  for (const Step& s : c.steps) {
    answers.fire = s.fire;
    answers.pause = s.pause;
    ARGestures::CheckForGesture(0, g, s.t, s.body.pos, s.body.tracked, &answers);
    const std::string where = c.name + " at t=" + std::to_string(s.t);
    EXPECT_EQ(g.state, s.state) << where;
    EXPECT_NEAR(g.progress, s.progress, 1e-5f) << where;
    EXPECT_EQ(g.complete, s.complete) << where;
    EXPECT_EQ(g.cancelled, s.cancelled) << where;
  }
  return g;
}

void RunAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) RunCase(c);
}

// A right wrist `dy` above a shoulder at the origin.
Body Raised(float dy) { return Body().Set(J::Right_Shoulder, vec3(0.0f)).Set(J::Right_Wrist, vec3(0.0f, dy, 0.0f)); }

TEST(ARGestures, RaiseLeftHandHoldsTheRightWristUpFor1500ms) {
  // The largest float under 0.05, which pins the margin as inclusive: 0.05 starts the hold and
  // this does not.
  const float below = std::nextafter(0.05f, 0.0f);
  // Progress is the time held over the time needed: 0.75 of 1.5 s gives 0.5, and 0.5 of 1.5 s
  // gives a third. In the cancel case the hold starts again at 1.0 s while the cancelled flag
  // stays set, so that flag alone does not mean the gesture is idle. The back pose starts at 0.5
  // s, so 2.0 s is half of its 3 s and 3.5 s completes it.
  RunAll({
      {"inclusive margin, half way, complete",
       Gestures::RaiseLeftHand,
       {{0.0f, Raised(0.05f), 1, 0.0f}, {0.75f, Raised(0.05f), 1, 0.5f}, {1.5f, Raised(0.06f), 2, 1.0f, true}}},
      {"just under the margin never starts", Gestures::RaiseLeftHand, {{0.0f, Raised(below), 0, 0.0f}}},
      {"lowering during the hold cancels",
       Gestures::RaiseLeftHand,
       {{0.0f, Raised(0.2f), 1, 0.0f}, {0.5f, Raised(0.2f), 1, 1.0f / 3.0f}, {0.75f, Raised(0.0f), 0, 0.0f, false, true},
        {1.0f, Raised(0.2f), 1, 0.0f, false, true}}},
      {"untracked wrist waits without cancelling",
       Gestures::RaiseLeftHand,
       {{0.0f, Raised(0.2f).Untrack(J::Right_Wrist), 0, 0.0f}}},
      {"the left arm is not read",
       Gestures::RaiseLeftHand,
       {{0.0f, Raised(0.0f).Set(J::Left_Wrist, vec3(0.0f, 0.5f, 0.0f)), 0, 0.0f}}},
      {"back pose needs 10 cm and 3 s",
       Gestures::RaiseRightHandBack,
       {{0.0f, Raised(0.09f), 0, 0.0f}, {0.5f, Raised(0.1f), 1, 0.0f}, {2.0f, Raised(0.1f), 1, 0.5f},
        {3.5f, Raised(0.1f), 2, 1.0f, true}}},
  });
}

TEST(ARGestures, SelectGesturesNeedTheArmOutAndMoreSidewaysThanDown) {
  // The wrist height that makes the single-precision slope exactly 1.04.
  float edgeY = -0.052f;
  while (edgeY / -0.05f > 1.04f) edgeY = std::nextafter(edgeY, 0.0f);
  while (edgeY / -0.05f < 1.04f) edgeY = std::nextafter(edgeY, -1.0f);
  // The loops move one float at a time, first up to a slope of at most 1.04, then back down to at
  // least 1.04. If they skipped the exact value, the edge cases below would prove nothing, so the
  // test stops here.
  ASSERT_EQ(edgeY / -0.05f, 1.04f);
  // With the shoulder at the origin, x and y are the wrist's offsets from it. The right arm
  // reaches out toward -x, so the slope y / x is positive when the wrist hangs below the shoulder.
  auto right = [](float x, float y) {
    return Body().Set(J::Right_Shoulder, vec3(0.0f)).Set(J::Right_Wrist, vec3(x, y, 0.0f));
  };
  // The mirror image, reaching toward +x. The right wrist gets a position unlike any other
  // joint's, so the check of the second reference below can recognise it.
  auto left = [](float x, float y) {
    return Body()
        .Set(J::Left_Shoulder, vec3(0.0f))
        .Set(J::Left_Wrist, vec3(x, y, 0.0f))
        .Set(J::Right_Wrist, vec3(-0.1f, -0.5f, 0.2f));
  };
  // Each refused frame breaks one condition. A wrist at (-0.05, -0.06) has slope 1.2, over the
  // 1.04 limit; one at (-0.04, -0.01) has slope 0.25 but is less than 5 cm out; one at shoulder
  // height is not below it. Both sides hold for 1.5 s, so 0.75 s reads as 0.5.
  RunAll({
      {"right: on both edges", Gestures::SelectRight,
       {{0.0f, right(-0.05f, edgeY), 1, 0.0f}, {1.5f, right(-0.4f, -0.1f), 2, 1.0f, true}}},
      {"right: wrist at shoulder height", Gestures::SelectRight, {{0.0f, right(-0.4f, 0.0f), 0, 0.0f}}},
      {"right: too steep", Gestures::SelectRight, {{0.0f, right(-0.05f, -0.06f), 0, 0.0f}}},
      {"right: not far enough out", Gestures::SelectRight, {{0.0f, right(-0.04f, -0.01f), 0, 0.0f}}},
      {"right: the wrong side", Gestures::SelectRight, {{0.0f, right(0.4f, -0.1f), 0, 0.0f}}},
      {"right: raising the arm cancels the hold", Gestures::SelectRight,
       {{0.0f, right(-0.4f, -0.1f), 1, 0.0f}, {0.3f, right(-0.4f, 0.1f), 0, 0.0f, false, true}}},
      {"left: on both edges", Gestures::SelectLeft,
       {{0.0f, left(0.05f, edgeY), 1, 0.0f}, {0.75f, left(0.4f, -0.1f), 1, 0.5f},
        {1.5f, left(0.4f, -0.1f), 2, 1.0f, true}}},
      {"left: too steep", Gestures::SelectLeft, {{0.0f, left(0.05f, -0.06f), 0, 0.0f}}},
      {"left: untracked shoulder", Gestures::SelectLeft,
       {{0.0f, left(0.4f, -0.1f).Untrack(J::Left_Shoulder), 0, 0.0f}}},
  });

  // SelectLeft starts on the left wrist with the right wrist as second reference.
  GestureData g = RunCase({"left refs", Gestures::SelectLeft, {{0.0f, left(0.4f, -0.1f), 1, 0.0f}}});
  // One frame is enough, because the reference joint and both positions are stored when the hold
  // starts.
  EXPECT_EQ(g.joint, 7);
  EXPECT_EQ(g.jointPos, vec3(0.4f, -0.1f, 0.0f));
  EXPECT_EQ(g.jointPos2, vec3(-0.1f, -0.5f, 0.2f));
}

TEST(ARGestures, PauseHoldsTheTrackersPostureFor4s) {
  // A plain body will do: the posture comes from the pause answer, not from these joints.
  const Body b;
  // In the first case the hold starts at 1.0 s, when the answer turns true, so 3.0 s is 2 / 4 =
  // 0.5 and 5.0 s completes. Completion needs a frame between 4.0 s and about 4.2 s after the
  // start: going from 3.9 s straight to 4.3 s cancels although the posture is still held.
  RunAll({
      {"hold to completion", Gestures::Pause,
       {{0.0f, b, 0, 0.0f}, {1.0f, b, 1, 0.0f, false, false, false, true},
        {3.0f, b, 1, 0.5f, false, false, false, true}, {5.0f, b, 2, 1.0f, true, false, false, true}}},
      {"a jump past 4.2 s cancels instead", Gestures::Pause,
       {{0.0f, b, 1, 0.0f, false, false, false, true}, {3.9f, b, 1, 0.975f, false, false, false, true},
        {4.3f, b, 0, 0.0f, false, true, false, true}}},
      {"at exactly 4.0 s it completes", Gestures::Pause,
       {{0.0f, b, 1, 0.0f, false, false, false, true}, {4.0f, b, 2, 1.0f, true, false, false, true}}},
      {"posture lost cancels", Gestures::Pause,
       {{0.0f, b, 1, 0.0f, false, false, false, true}, {1.0f, b, 0, 0.0f, false, true, false, false}}},
  });
}

TEST(ARGestures, PushRaisesFiresAndMovesDownSideways) {
  // The wrist is 20 cm above the elbow here and 5 cm in the next pose; only the first counts as
  // raised.
  const Body up = Arm(vec3(0.0f, 0.2f, 0.0f));
  const Body low = Arm(vec3(0.0f, 0.05f, 0.0f));
  // Raised arm, wrist moved 6 cm down and 6 cm toward -x from where it started.
  const Body done = Arm(vec3(-0.06f, 0.14f, 0.0f), vec3(0.0f, 0.0f, 0.0f));
  // Step 1 waits for the fire answer, step 2 for the movement. The 1 s limit runs from the start:
  // with step 2 reached at 0.7 s, the frame at 1.0 s cancels although only 0.3 s have passed
  // since. Downward and sideways travel add up, 6 + 6 = 12 cm in the full push against 4 + 5 = 9
  // cm in the last case. A low wrist cancels at the start, but during step 1 it only holds the
  // push back.
  RunAll({
      {"full push", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.5f, up, 2, 0.5f, false, false, true}, {0.7f, done, 3, 1.0f, true}}},
      {"not raised cancels at once", Gestures::Push, {{0.0f, low, 0, 0.0f, false, true}}},
      {"waits up to 0.8 s for the fire test", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.8f, up, 1, 0.1f}, {0.81f, up, 0, 0.0f, false, true}}},
      {"the fire test needs the wrist raised", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.2f, low, 1, 0.1f, false, false, true}}},
      {"the whole push must take under 1 s", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.7f, up, 2, 0.5f, false, false, true}, {1.0f, done, 0, 0.0f, false, true}}},
      {"an untracked body centre blocks the completion", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.1f, up, 2, 0.5f, false, false, true},
        {0.2f, Arm(vec3(-0.06f, 0.14f, 0.0f)).Untrack(J::Body_Center), 2, 0.5f}}},
      {"moving only 9 cm does not complete", Gestures::Push,
       {{0.0f, up, 1, 0.1f}, {0.1f, up, 2, 0.5f, false, false, true}, {0.2f, Arm(vec3(-0.04f, 0.15f, 0.0f)), 2, 0.5f}}},
  });
}

TEST(ARGestures, DartFollowsTheThrowThroughItsSteps) {
  // Upper arm from the shoulder behind the elbow; the forearm rises, then
  // thrusts toward the camera (+z) and finally bends back.
  const vec3 S(0.0f, 0.0f, -0.3f);
  // Angles at the elbow, between forearm and upper arm: 90 degrees here, about 121 for thrust, 149
  // for straighter and 72 for bent. The throw opens the elbow and then closes it again.
  const Body raised = Arm(vec3(0.0f, 0.3f, 0.0f), vec3(0.0f), S);
  const Body thrust = Arm(vec3(0.0f, 0.25f, 0.15f), vec3(0.0f), S);
  const Body straighter = Arm(vec3(0.0f, 0.15f, 0.25f), vec3(0.0f), S);
  const Body bent = Arm(vec3(0.0f, 0.3f, -0.1f), vec3(0.0f), S);
  // In the throw, the thrust at 0.1 s enters step 2, which still holds at 0.15 s and has passed to
  // step 3 by 0.25 s; bending the arm completes it. Timeouts guard only the earlier part: a thrust
  // at 0.5 s is too late, yet an arm that never bends is still in step 3 at 60 s. A sideways or
  // short thrust stays in step 1, so a better one may still follow in time.
  RunAll({
      {"a throw", Gestures::Dart,
       {{0.0f, raised, 1, 0.2f}, {0.1f, thrust, 2, 0.5f}, {0.15f, straighter, 2, 0.7f},
        {0.25f, straighter, 3, 0.7f}, {0.3f, straighter, 3, 0.7f}, {0.4f, bent, 4, 1.0f, true}}},
      {"not raised cancels", Gestures::Dart, {{0.0f, Arm(vec3(0.0f, 0.07f, 0.0f)), 0, 0.0f, false, true}}},
      {"a thrust after 0.5 s cancels", Gestures::Dart, {{0.0f, raised, 1, 0.2f}, {0.5f, thrust, 0, 0.0f, false, true}}},
      {"a thrust 10 cm sideways does not advance", Gestures::Dart,
       {{0.0f, raised, 1, 0.2f}, {0.1f, Arm(vec3(0.1f, 0.25f, 0.15f), vec3(0.0f), S), 1, 0.2f}}},
      {"too little forward travel does not advance", Gestures::Dart,
       {{0.0f, raised, 1, 0.2f}, {0.1f, Arm(vec3(0.0f, 0.3f, 0.07f), vec3(0.0f), S), 1, 0.2f}}},
      {"turning the forearm back cancels", Gestures::Dart,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 1, 0.2f}, {0.1f, Arm(vec3(0.0f, 0.3f, -0.1f)), 0, 0.0f, false, true}}},
      {"a straight arm leaves step 3 unresolved", Gestures::Dart,
       {{0.0f, raised, 1, 0.2f}, {0.1f, thrust, 2, 0.5f}, {0.2f, thrust, 3, 0.7f}, {5.0f, thrust, 3, 0.7f},
        {60.0f, thrust, 3, 0.7f}}},
  });

  // Diagnostics of the thrust step: forward travel of the wrist and the forearm's angle to forward.
  GestureData g = RunCase({"diagnostics", Gestures::Dart, {{0.0f, raised, 1, 0.2f}, {0.1f, thrust, 2, 0.5f}}});
  // The wrist went from z = 0 to z = 0.15. The forearm (0, 0.25, 0.15) is then about 59 degrees
  // from forward and, as S is also the vector from elbow to shoulder, about 121 degrees from the
  // upper arm.
  EXPECT_FLOAT_EQ(g.data_debug, 0.15f);
  EXPECT_NEAR(g.data_debug_2, engine::Angle(vec3(0.0f, 0.25f, 0.15f), engine::kForward), 1e-4f);
  EXPECT_NEAR(g.data, engine::Angle(vec3(0.0f, 0.25f, 0.15f), S), 1e-4f);
}

TEST(ARGestures, AimAndAimPullNeverComplete) {
  // Both stop at step 2 with progress 0.9 and can only be cancelled from there. Aim allows 2 s for
  // each step: turned at 0.5 s, it is given up by 2.6 s. Aim pull has 1.2 s to begin the pull, but
  // a pulled arm still holds at 5.0 s and cancels once the wrist is ahead of its start. In the
  // tipped case the forearm is (0, 0.1, 0.15), about 56 degrees from vertical.
  RunAll({
      {"aim: turn, hold, give up after 2 s", Gestures::Aim,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 1, 0.1f}, {0.5f, Arm(vec3(0.0f, 0.2f, -0.1f)), 2, 0.5f},
        {1.0f, Arm(vec3(0.0f, 0.2f, -0.1f)), 2, 0.9f}, {2.6f, Arm(vec3(0.0f, 0.2f, -0.1f)), 0, 0.0f, false, true}}},
      {"aim: no turn within 2 s", Gestures::Aim,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 1, 0.1f}, {2.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 0, 0.0f, false, true}}},
      {"aim pull: vertical forearm pulled back 14 cm", Gestures::AimPull,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.0f)), 1, 0.2f},
        {0.5f, Arm(vec3(0.0f, 0.3f, -0.14f), vec3(0.0f, 0.0f, -0.14f)), 2, 0.5f},
        {5.0f, Arm(vec3(0.0f, 0.3f, -0.2f), vec3(0.0f, 0.0f, -0.2f)), 2, 0.9f},
        {5.1f, Arm(vec3(0.0f, 0.3f, 0.01f), vec3(0.0f, 0.0f, 0.01f)), 0, 0.0f, false, true}}},
      {"aim pull: forearm tipped over 45 degrees cancels", Gestures::AimPull,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.0f)), 1, 0.2f},
        {0.5f, Arm(vec3(0.0f, 0.3f, -0.15f), vec3(0.0f, 0.0f, -0.15f)), 2, 0.5f},
        {0.6f, Arm(vec3(0.0f, 0.1f, -0.0f), vec3(0.0f, 0.0f, -0.15f)), 0, 0.0f, false, true}}},
      {"aim pull: gives up after 1.2 s", Gestures::AimPull,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.0f)), 1, 0.2f}, {1.2f, Arm(vec3(0.0f, 0.3f, 0.0f)), 0, 0.0f, false, true}}},
  });
}

TEST(ARGestures, DartBackAndUntrackedJoints) {
  // The position would pass as raised, so only the tracked flag can cause the results below.
  const Body noWrist = Arm(vec3(0.0f, 0.3f, 0.0f)).Untrack(J::Right_Wrist);
  // Losing the wrist is handled in two ways: dart back stays idle without a cancelled flag, while
  // the other four cancel on the first frame.
  RunAll({
      {"dart back: forearm tipped back completes", Gestures::DartBack,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 1, 0.2f}, {0.1f, Arm(vec3(0.0f, 0.3f, -0.1f)), 2, 1.0f, true}}},
      {"dart back: gives up after 0.333 s", Gestures::DartBack,
       {{0.0f, Arm(vec3(0.0f, 0.3f, 0.1f)), 1, 0.2f}, {0.34f, Arm(vec3(0.0f, 0.3f, -0.1f)), 0, 0.0f, false, true}}},
      {"dart back waits for the wrist", Gestures::DartBack, {{0.0f, noWrist, 0, 0.0f}}},
      {"push cancels", Gestures::Push, {{0.0f, noWrist, 0, 0.0f, false, true}}},
      {"dart cancels", Gestures::Dart, {{0.0f, noWrist, 0, 0.0f, false, true}}},
      {"aim cancels", Gestures::Aim, {{0.0f, noWrist, 0, 0.0f, false, true}}},
      {"aim pull cancels", Gestures::AimPull, {{0.0f, noWrist, 0, 0.0f, false, true}}},
  });
}

TEST(ARGestures, CompletedNoneAndUnknownRecordsAreLeftAlone) {
  const Body b = Raised(0.3f);
  Answers answers;
  // Both answers are yes, so a record that wrongly ran through a state machine would have every
  // chance to move.
  answers.pause = answers.fire = true;
  for (Gestures kind : {Gestures::None, static_cast<Gestures>(11), static_cast<Gestures>(-1)}) {
    GestureData g;
    g.gesture = kind;
    ARGestures::CheckForGesture(0, g, 1.0f, b.pos, b.tracked, &answers);
    EXPECT_EQ(g.state, 0);
    // The call was made at time 1.0, so a zero here shows that no hold was started.
    EXPECT_EQ(g.timestamp, 0.0f);
  }
  GestureData done;
  done.gesture = Gestures::RaiseLeftHand;
  done.complete = true;
  done.state = 2;
  done.progress = 1.0f;
  // A wrist level with the shoulder would cancel a running hold. A completed record ignores it, so
  // whoever wants the gesture again needs a fresh or reset record.
  for (float t : {0.0f, 1.0f, 10.0f}) {
    ARGestures::CheckForGesture(0, done, t, Raised(0.0f).pos, b.tracked, &answers);
    EXPECT_EQ(done.state, 2);
    EXPECT_TRUE(done.complete);
    EXPECT_FALSE(done.cancelled);
  }
}

// A vector without length has no direction, and dividing by its length would give no usable
// number. Against a unit vector the cut lies between 0.00001, which still gives 90, and 0.00002,
// which gives the true angle of 0. Joints that coincide therefore read as a right angle.
TEST(ARGestures, AngleOfANearZeroVectorIs90) {
  EXPECT_FLOAT_EQ(engine::Angle(vec3(0.0f), vec3(0.0f, 1.0f, 0.0f)), 90.0f);
  EXPECT_FLOAT_EQ(engine::Angle(vec3(0.0f, 0.00001f, 0.0f), vec3(0.0f, 1.0f, 0.0f)), 90.0f);
  EXPECT_NEAR(engine::Angle(vec3(0.0f, 0.00002f, 0.0f), vec3(0.0f, 1.0f, 0.0f)), 0.0f, 0.05f);
}

}  // namespace
