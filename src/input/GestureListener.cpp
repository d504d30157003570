/*
 * Bodies push gesture progress, completions and cancellations in, and the game polls the resulting
 * flags and values out. A completed RaiseLeftHand picks the body whose throw and aim reports count
 * from then on. Depending on the flag, it drops when read, when cancelled or reset, or when the
 * delayed ClearFlags started by a completion gets past its wait.
 */
#include "input/GestureListener.h"

namespace {
// Reading consumes the flag, so one gesture triggers one reaction: of two callers polling after
// the same gesture, only the first sees true.
bool TakeFlag(bool& flag) {
  const bool was = flag;
  flag = false;
  return was;
}
}  // namespace

bool GestureListener::IsPush() { return TakeFlag(pushRightHnad); }
bool GestureListener::IsRaiseLeftHand() { return TakeFlag(raiseLeftHand); }
bool GestureListener::IsRaiseRightHand_Back() { return TakeFlag(raiseRightHand_Back); }
bool GestureListener::IsSelectLeft() { return TakeFlag(selectLeft); }
bool GestureListener::IsSelectRight() { return TakeFlag(selectRight); }
bool GestureListener::IsPausePose() { return TakeFlag(bIsPause); }

void GestureListener::GestureInProgress(std::int64_t, std::int32_t userIndex, Gestures gesture, float progress,
                                        std::int32_t, engine::vec3, float data, float data_debug,
                                        float data_debug_2) {
  switch (gesture) {
    case Gestures::RaiseLeftHand: raiseLeftHandProgress = progress; break;
    case Gestures::SelectRight: selectRightProgress = progress; break;
    case Gestures::SelectLeft: selectLeftProgress = progress; break;
    case Gestures::Pause: pauseProgress = progress; break;
    case Gestures::Push:
    case Gestures::Dart:
      if (userIndex != activeUserIndex) break;
      pushRightHnadProgress = true;
      // The lower bound is compared as a double, so a progress of 0.3f, which widens to slightly
      // more than 0.3, already counts as aiming.
      pushAimingProgress = static_cast<double>(progress) > 0.3 && progress < 0.5f;
      // At 0.45 both this flag and aiming are set, at 0.55 only this one. ClearFlags leaves it
      // alone, so a throw waits until IsPush reads it or a cancel or reset drops it.
      if (progress > 0.4f && progress < 0.6f) pushRightHnad = true;  // the throw step
      DartData = progress;
      DartData_2 = data_debug;
      DartData_3 = data_debug_2;
      break;
    case Gestures::Aim:
    case Gestures::AimPull:
      if (userIndex != activeUserIndex) break;
      AimingData = data;
      AimingProgress = progress;
      bIsAiming = progress > 0.5f;
      break;
    default: break;
  }
}

bool GestureListener::GestureCompleted(std::int64_t, std::int32_t userIndex, Gestures gesture, std::int32_t,
                                       engine::vec3, float data_debug) {
  switch (gesture) {
    case Gestures::RaiseLeftHand:
      raiseLeftHand = true;
      // Confirming also hands throwing and aiming to this body; Push, Dart, Aim and AimPull
      // reports from other bodies are skipped until one of them completes the same gesture.
      activeUserIndex = userIndex;
      break;
    case Gestures::SelectRight: selectRight = true; break;
    case Gestures::SelectLeft: selectLeft = true; break;
    case Gestures::Push:
    case Gestures::Dart:
      if (userIndex != activeUserIndex) break;
      pushRightHnadProgress = false;
      DartData = data_debug;
      break;
    case Gestures::Pause:
      bIsPause = true;
      pauseProgress = 0.0f;
      break;
    case Gestures::DartBack: pullRightHnad = true; break;
    default: break;
  }
  // Reached by every completion, even one the switch ignored, so that a selection or pause nobody
  // polls expires instead of taking effect much later.
  StartSequence("ClearFlags", ClearFlags(kClearFlagsDelay));
  return true;
}

bool GestureListener::GestureCancelled(std::int64_t, std::int32_t userIndex, Gestures gesture, std::int32_t) {
  switch (gesture) {
    case Gestures::RaiseLeftHand: raiseLeftHandProgress = 0.0f; break;
    case Gestures::SelectRight: selectRightProgress = 0.0f; break;
    case Gestures::SelectLeft: selectLeftProgress = 0.0f; break;
    case Gestures::Push:
    case Gestures::Dart:
      if (userIndex != activeUserIndex) break;
      pushRightHnad = false;
      pushRightHnadProgress = false;
      break;
    case Gestures::Aim:
    case Gestures::AimPull:
      if (userIndex == activeUserIndex) bIsAiming = false;
      break;
    case Gestures::Pause:
      bIsPause = false;
      pauseProgress = 0.0f;
      break;
    default: break;
  }
  return true;
}

void GestureListener::ResetData() {
  raiseLeftHand = false;
  raiseRightHand_Back = false;
  selectLeft = false;
  selectRight = false;
  pushRightHnad = false;
  pushRightHnadProgress = false;
  bIsAiming = false;
  bIsPause = false;
  pullRightHnad = true;
  pauseProgress = 0.0f;
  selectLeftProgress = 0.0f;
  selectRightProgress = 0.0f;
  raiseLeftHandProgress = 0.0f;
}

// The wait comes first, which keeps the flags readable for the whole delay. bIsAiming is not
// touched here, since it follows the progress reports.
engine::Sequence GestureListener::ClearFlags(float delay) {
  co_await engine::WaitSeconds{delay};
  raiseLeftHand = false;
  pushRightHnadProgress = false;
  raiseRightHand_Back = false;
  selectLeft = false;
  selectRight = false;
  bIsPause = false;
  pauseProgress = 0.0f;
  selectLeftProgress = 0.0f;
  selectRightProgress = 0.0f;
  raiseLeftHandProgress = 0.0f;
}
