// The game's gesture listener: one-shot flags, progress values, the body
// index filter, and the delayed "ClearFlags" sequence.
#include <gtest/gtest.h>

#include "input/GestureListener.h"
#include "support/WorldFixture.h"

namespace {

using engine::vec3;

// The listener is called directly with hand-made reports, so its state can be checked without a
// frame passing; only the ClearFlags tests step time.
class GestureListenerTest : public test::WorldFixture {
 protected:
  GestureListener& l = world.CreateObject("ARInputController").Add<GestureListener>();
  static constexpr float kStep = 0.125f;  // exact in binary

  // The return value is true even for a body the listener ignores, so it does not tell whether the
  // report had an effect. The closing 0.25f is the value DartData takes when a Dart completes.
  void Complete(Gestures g, int user = 0) { EXPECT_TRUE(l.GestureCompleted(0, user, g, 4, vec3(0.0f), 0.25f)); }
  // The fixed arguments come back in the listener's fields: 1.5f as AimingData for Aim, 0.3f and
  // 40.0f as DartData_2 and DartData_3 for Dart.
  void Progress(Gestures g, float p, int user = 0) { l.GestureInProgress(0, user, g, p, 4, vec3(0.0f), 1.5f, 0.3f, 40.0f); }
  void Cancel(Gestures g, int user = 0) { EXPECT_TRUE(l.GestureCancelled(0, user, g, 4)); }
};

TEST_F(GestureListenerTest, CompletionsSetOneShotFlagsThatTheirQueryClears) {
  Complete(Gestures::RaiseLeftHand, 3);
  EXPECT_EQ(l.activeUserIndex, 3);
  EXPECT_TRUE(l.IsRaiseLeftHand());
  EXPECT_FALSE(l.IsRaiseLeftHand());
  Complete(Gestures::SelectLeft);
  Complete(Gestures::SelectRight);
  EXPECT_TRUE(l.IsSelectLeft());
  EXPECT_FALSE(l.IsSelectLeft());
  EXPECT_TRUE(l.IsSelectRight());
  EXPECT_FALSE(l.IsSelectRight());
  // Set to a non-zero value first, so that the zero below can only come from the completion.
  l.pauseProgress = 0.9f;
  Complete(Gestures::Pause);
  EXPECT_EQ(l.pauseProgress, 0.0f);
  EXPECT_TRUE(l.IsPausePose());
  EXPECT_FALSE(l.IsPausePose());
  Complete(Gestures::DartBack);
  EXPECT_TRUE(l.pullRightHnad);
  EXPECT_FALSE(l.IsRaiseRightHand_Back());  // nothing sets it
  // No frame has run, so all five sequences are still waiting: RaiseLeftHand, SelectLeft,
  // SelectRight, Pause and DartBack.
  EXPECT_EQ(l.RunningSequenceCount("ClearFlags"), 5);  // one per completion
}

TEST_F(GestureListenerTest, ThrowProgressSetsThePushOnceForTheActiveBody) {
  Progress(Gestures::Dart, 0.2f);
  EXPECT_TRUE(l.IsPushProgress());
  EXPECT_FALSE(l.IsPush());
  EXPECT_FALSE(l.IsPushAiming());
  Progress(Gestures::Dart, 0.5f);
  EXPECT_EQ(l.DartData, 0.5f);
  EXPECT_EQ(l.DartData_2, 0.3f);
  EXPECT_EQ(l.DartData_3, 40.0f);
  EXPECT_TRUE(l.ShowCrosshairAngle());  // DartData_2 = 0.3 <= 45
  // The push raised at 0.5 has not been queried yet, so this second report must not add another:
  // one query takes it and the next finds nothing.
  Progress(Gestures::Dart, 0.7f);
  EXPECT_TRUE(l.IsPush());
  EXPECT_FALSE(l.IsPush());
  // 0.3 in single precision is just above 0.3: aiming under way.
  Progress(Gestures::Push, 0.3f);
  EXPECT_TRUE(l.IsPushAiming());
  Progress(Gestures::Push, 0.5f);
  EXPECT_FALSE(l.IsPushAiming());
  // Takes any push left by the reports above, so that a push seen further down would have to come
  // from body 1.
  l.IsPush();
  // Another body's throw changes nothing.
  l.pushRightHnadProgress = false;
  // Body 0 is the active one, so all three reports from body 1 are dropped. DartData staying at
  // 0.5 shows that body 1's completion did not write its 0.25.
  Progress(Gestures::Dart, 0.5f, 1);
  Complete(Gestures::Dart, 1);
  Cancel(Gestures::Dart, 1);
  EXPECT_FALSE(l.IsPush());
  EXPECT_FALSE(l.IsPushProgress());
  EXPECT_EQ(l.DartData, 0.5f);
  // The active body's completion ends the movement and keeps its diagnostics.
  Progress(Gestures::Dart, 0.5f);
  // The completion ends the movement but leaves the push for the game to collect, so a throw that
  // finishes before the next query is not lost.
  Complete(Gestures::Dart);
  EXPECT_FALSE(l.IsPushProgress());
  EXPECT_EQ(l.DartData, 0.25f);
  EXPECT_TRUE(l.IsPush());
}

TEST_F(GestureListenerTest, HoldProgressAimingAndCancellations) {
  // Four different values, so a getter that read another gesture's progress would fail.
  Progress(Gestures::RaiseLeftHand, 0.4f);
  Progress(Gestures::SelectLeft, 0.5f);
  Progress(Gestures::SelectRight, 0.6f);
  Progress(Gestures::Pause, 0.7f);
  EXPECT_EQ(l.GetRaiseLeftHandProgress(), 0.4f);
  EXPECT_EQ(l.GetSelectLeftProgress(), 0.5f);
  EXPECT_EQ(l.GetSelectRightProgress(), 0.6f);
  EXPECT_EQ(l.GetPauseProgress(), 0.7f);
  Progress(Gestures::Aim, 0.9f);
  // Unlike the one-shot queries, IsAim does not clear what it reads: it holds until an AimPull
  // report or a cancellation from the active body.
  EXPECT_TRUE(l.IsAim());
  EXPECT_EQ(l.AimingData, 1.5f);
  Progress(Gestures::AimPull, 0.5f, 2);
  EXPECT_TRUE(l.IsAim());  // another body's report is ignored
  Progress(Gestures::AimPull, 0.5f);
  EXPECT_FALSE(l.IsAim());

  for (Gestures g : {Gestures::RaiseLeftHand, Gestures::SelectLeft, Gestures::SelectRight, Gestures::Pause})
    Cancel(g);
  EXPECT_EQ(l.GetRaiseLeftHandProgress(), 0.0f);
  EXPECT_EQ(l.GetSelectLeftProgress(), 0.0f);
  EXPECT_EQ(l.GetSelectRightProgress(), 0.0f);
  EXPECT_EQ(l.GetPauseProgress(), 0.0f);
  Progress(Gestures::Aim, 0.9f);
  Cancel(Gestures::Aim);
  EXPECT_FALSE(l.IsAim());
  // Progress of 0.5 raises a push that nobody has queried; the cancellation has to withdraw it as
  // well as end the movement.
  Progress(Gestures::Dart, 0.5f);
  Cancel(Gestures::Dart);
  EXPECT_FALSE(l.IsPush());
  EXPECT_FALSE(l.IsPushProgress());
  EXPECT_EQ(l.RunningSequenceCount("ClearFlags"), 0);  // cancellations start none
}

TEST_F(GestureListenerTest, ClearFlagsRunsOneSequencePerCompletionAfter700ms) {
  Frames(1, kStep);
  Complete(Gestures::RaiseLeftHand);  // at 0.125 s: its sequence clears at 0.825 s
  Frames(4, kStep);                   // 0.625 s
  Complete(Gestures::SelectLeft);     // its own sequence would clear at 1.325 s
  // Progress alone starts no sequence, yet this value is zeroed by the one RaiseLeftHand started,
  // because a sequence clears more than its own gesture.
  Progress(Gestures::SelectRight, 0.5f);
  Frames(1, kStep);  // 0.75 s
  EXPECT_TRUE(l.selectLeft);
  EXPECT_TRUE(l.raiseLeftHand);
  Frames(1, kStep);  // 0.875 s: the older sequence has cleared both
  EXPECT_FALSE(l.selectLeft);
  EXPECT_FALSE(l.raiseLeftHand);
  EXPECT_EQ(l.GetSelectRightProgress(), 0.0f);
  // SelectLeft's sequence still waits although its flag is already gone. It is due at 0.625 + 0.7
  // = 1.325 s, so the frame at 1.375 s finds none running.
  EXPECT_EQ(l.RunningSequenceCount("ClearFlags"), 1);
  Frames(4, kStep);  // 1.375 s
  EXPECT_EQ(l.RunningSequenceCount("ClearFlags"), 0);
}

TEST_F(GestureListenerTest, ClearFlagsLeavesThePushAndAimingAlone) {
  Progress(Gestures::Dart, 0.5f);
  Progress(Gestures::Aim, 0.9f);
  Complete(Gestures::Pause);
  // Four quarter-second frames make 1 s, well past the 0.7 s delay, so the pause flag is cleared
  // while the unqueried push and the aim remain.
  Frames(4, 0.25f);
  EXPECT_FALSE(l.bIsPause);
  EXPECT_TRUE(l.IsPush());
  EXPECT_TRUE(l.IsAim());
}

TEST_F(GestureListenerTest, ResetDataClearsFlagsButNotAimingOrTheActiveBody) {
  Complete(Gestures::RaiseLeftHand, 1);
  Progress(Gestures::Dart, 0.35f, 1);
  Progress(Gestures::Aim, 0.9f, 1);
  Progress(Gestures::SelectLeft, 0.5f);
  // ResetData sets this flag to true rather than false, so it starts false here to make the change
  // visible.
  l.pullRightHnad = false;
  l.ResetData();
  EXPECT_FALSE(l.raiseLeftHand);
  EXPECT_FALSE(l.pushRightHnadProgress);
  EXPECT_FALSE(l.bIsAiming);
  EXPECT_EQ(l.selectLeftProgress, 0.0f);
  EXPECT_TRUE(l.pullRightHnad);
  EXPECT_TRUE(l.pushAimingProgress);
  EXPECT_EQ(l.activeUserIndex, 1);
  EXPECT_EQ(l.AimingProgress, 0.9f);
}

}  // namespace
