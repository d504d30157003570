#pragma once
// The gesture recogniser: one small state machine per gesture kind, all
// sharing one record (GestureData) that the caller keeps between frames.
// Each call advances one gesture of one body by at most one step, from the
// body-local joint positions and the per-joint tracked flags.

#include <array>
#include <cstdint>

#include "engine/Math.h"
#include "input/SkeletonPointName.h"

enum class Gestures : std::int32_t {
  None = 0,                // never evaluated
  RaiseRightHandBack = 1,  // hold pose, 3.0 s
  RaiseLeftHand = 2,       // hold pose, 1.5 s (confirm; read from the right arm)
  SelectRight = 3,         // hold pose, 1.5 s
  SelectLeft = 4,          // hold pose, 1.5 s
  Push = 5,                // movement
  Dart = 6,                // movement: the throw
  Aim = 7,                 // movement, never completes
  AimPull = 8,             // movement, never completes
  Pause = 9,               // hold of the tracker's pause posture, 4.0 s
  DartBack = 10,           // movement
};

// The state of one gesture of one body, a plain value copied in and out of
// the body's list. A fresh record is all zero except `gesture`.
struct GestureData {
  Gestures gesture = Gestures::None;
  std::int32_t state = 0;             // step of the state machine; 0 is the start
  std::int32_t joint = 0;             // SkeletonPointName followed, set when the gesture starts
  engine::vec3 jointPos{0.0f};        // metres, body-local: reference (wrist) position of the step
  engine::vec3 jointPos2{0.0f};       // metres, body-local: second reference (elbow) position
  float timestamp = 0.0f;             // seconds: when the current step began (completion time once complete)
  float progress = 0.0f;              // 0..1, published to listeners
  bool complete = false;              // frozen until the body resets it
  bool cancelled = false;             // just cancelled; cleared by the reset
  float startTrackingAtTime = 0.0f;   // seconds: not evaluated before this time
  float data = 0.0f;                  // working value (a forward component or an angle)
  float data_debug = 0.0f;            // diagnostic value for listeners (Dart)
  float data_debug_2 = 0.0f;          // second diagnostic value (Dart)
  engine::vec3 jointPosLast{0.0f};    // wrist position when Dart started; not read
};

using JointPositions = std::array<engine::vec3, kSkeletonLength>;  // body-local metres, by SkeletonPointName
using JointFlags = std::array<bool, kSkeletonLength>;              // tracked flags, by SkeletonPointName

class ARGestures {
 public:
  // Who is told about gesture progress, completion and cancellation.
  class GestureListenerInterface {
   public:
    virtual ~GestureListenerInterface() = default;
    virtual void UserDetected() = 0;
    // screenPos is the record's jointPos (body-local metres, despite the name).
    virtual void GestureInProgress(std::int64_t userId, std::int32_t userIndex, Gestures gesture, float progress,
                                   std::int32_t joint, engine::vec3 screenPos, float data, float data_debug,
                                   float data_debug_2) = 0;
    // True asks the body to reset the gesture.
    virtual bool GestureCompleted(std::int64_t userId, std::int32_t userIndex, Gestures gesture, std::int32_t joint,
                                  engine::vec3 screenPos, float data_debug) = 0;
    virtual bool GestureCancelled(std::int64_t userId, std::int32_t userIndex, Gestures gesture,
                                  std::int32_t joint) = 0;
    virtual void ResetData() = 0;
  };

  // The two questions Push and Pause ask about the active body.
  class BodyQuestions {
   public:
    virtual ~BodyQuestions() = default;
    virtual bool IsFireDart3D() const = 0;   // the fire-dart test of the active body
    virtual bool IsPauseAction() const = 0;  // the tracker reports the pause posture
  };

  static constexpr float PoseCompleteDuration = 1.5f;           // seconds: RaiseLeftHand, SelectRight, SelectLeft
  static constexpr float PoseCompleteDuration_BackPose = 3.0f;  // seconds: RaiseRightHandBack
  static constexpr float PoseCompleteDuration_Pause = 4.0f;     // seconds: Pause
  static constexpr int rightShoulderIndex = 2;
  static constexpr int rightElbowIndex = 3;
  static constexpr int rightHandIndex = 4;
  static constexpr int leftShoulderIndex = 5;
  static constexpr int leftElbowIndex = 6;
  static constexpr int leftHandIndex = 7;
  static constexpr int centerIndex = 14;

  // Advances `gestureData` by at most one step. `timestamp` is now (real
  // seconds since start-up). Push and Pause ask the input controller.
  static void CheckForGesture(std::int64_t userId, GestureData& gestureData, float timestamp,
                              const JointPositions& jointsPos, const JointFlags& jointsTracked);
  // The same with the questions answered by `questions` (none: both false).
  static void CheckForGesture(std::int64_t userId, GestureData& gestureData, float timestamp,
                              const JointPositions& jointsPos, const JointFlags& jointsTracked,
                              const BodyQuestions* questions);

 private:
  static void SetGestureJoint(GestureData& gestureData, float timestamp, int joint, engine::vec3 jointPos,
                              engine::vec3 jointPos2);
  static void SetGestureCancelled(GestureData& gestureData);
  static void CheckPoseComplete(GestureData& gestureData, float timestamp, engine::vec3 jointPos, bool isInPose,
                                float durationToComplete);
};

using GestureListenerInterface = ARGestures::GestureListenerInterface;
