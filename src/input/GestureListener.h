#pragma once
// The game's gesture listener: turns the bodies' gesture reports into
// one-shot flags and progress values that the player controller and the menu
// manager poll. It sits on the input controller's object and is listed in its
// gestureListeners.

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Sequence.h"
#include "input/ARGestures.h"

class GestureListener : public engine::Behaviour, public GestureListenerInterface {
  ENGINE_BEHAVIOUR(GestureListener)

 public:
  // One-shot flags (cleared by their query, ResetData or a ClearFlags sequence).
  bool raiseLeftHand = false;        // confirm requested
  bool raiseRightHand_Back = false;  // back requested (nothing sets it)
  bool selectLeft = false;
  bool selectRight = false;
  std::int32_t activeUserIndex = 0;  // body whose Push/Dart/Aim/AimPull reports count; default 0
  bool pushRightHnad = false;        // a throw has been made
  bool pullRightHnad = false;        // DartBack completed; not read by the game
  bool pushRightHnadProgress = false;  // a throw movement is under way
  bool pushAimingProgress = false;   // throw progress strictly between 0.3 and 0.5
  bool bIsAiming = false;            // Aim/AimPull progress above 0.5
  bool bIsPause = false;             // pause requested
  float pauseProgress = 0.0f;        // 0..1
  float selectLeftProgress = 0.0f;   // 0..1
  float selectRightProgress = 0.0f;  // 0..1
  float raiseLeftHandProgress = 0.0f;  // 0..1
  float AimingData = 0.0f;           // Aim/AimPull record's data
  float AimingProgress = 0.0f;       // Aim/AimPull progress
  float DartData = 0.0f;             // throw progress; data_debug at completion
  float DartData_2 = 0.0f;           // metres the wrist moved toward the camera (Dart's data_debug)
  float DartData_3 = 0.0f;           // degrees between forearm and forward (Dart's data_debug_2)

  static constexpr float kClearFlagsDelay = 0.7f;  // seconds after a completion

  // Queries. The Is... flags of one-shot kind clear themselves when read.
  bool IsPush();
  bool IsRaiseLeftHand();
  bool IsRaiseRightHand_Back();
  bool IsSelectLeft();
  bool IsSelectRight();
  bool IsPausePose();
  bool IsAim() const { return bIsAiming; }
  bool IsPushProgress() const { return pushRightHnadProgress; }
  bool IsPushAiming() const { return pushAimingProgress; }
  float GetPauseProgress() const { return pauseProgress; }
  float GetSelectLeftProgress() const { return selectLeftProgress; }
  float GetSelectRightProgress() const { return selectRightProgress; }
  float GetRaiseLeftHandProgress() const { return raiseLeftHandProgress; }
  bool ShowCrosshairAngle() const { return DartData_2 <= 45.0f; }

  // GestureListenerInterface.
  void UserDetected() override {}
  void GestureInProgress(std::int64_t userId, std::int32_t userIndex, Gestures gesture, float progress,
                         std::int32_t joint, engine::vec3 screenPos, float data, float data_debug,
                         float data_debug_2) override;
  bool GestureCompleted(std::int64_t userId, std::int32_t userIndex, Gestures gesture, std::int32_t joint,
                        engine::vec3 screenPos, float data_debug) override;
  bool GestureCancelled(std::int64_t userId, std::int32_t userIndex, Gestures gesture, std::int32_t joint) override;
  void ResetData() override;

  // Waits `delay` seconds of game time, then clears the hold flags and progresses.
  engine::Sequence ClearFlags(float delay);
};
