/*
 * Moves one gesture record through its state machine, from joint positions already turned into the
 * body's frame. The caller keeps the record between calls, and a completed one is ignored until it
 * is reset. Held poses share a pattern of start and hold, while movements compare the forearm now
 * with the positions stored when the step began. Cancelling returns the record to state 0 with its
 * flag set, so the next call may start again before anyone clears the flag. Push and Pause also
 * depend on questions put to the input controller.
 */
#include "input/ARGestures.h"

#include <cmath>

#include "input/ARInputController.h"

namespace {

using engine::vec3;

constexpr int kWrist = ARGestures::rightHandIndex;
constexpr int kElbow = ARGestures::rightElbowIndex;
constexpr int kShoulder = ARGestures::rightShoulderIndex;
constexpr int kLeftWrist = ARGestures::leftHandIndex;
constexpr int kLeftShoulder = ARGestures::leftShoulderIndex;
constexpr int kCenter = ARGestures::centerIndex;

// The joint a record follows; a joint number out of range reads as the origin.
vec3 JointAt(const JointPositions& pos, int joint) {
  return joint >= 0 && joint < kSkeletonLength ? pos[static_cast<std::size_t>(joint)] : vec3(0.0f);
}

// The controller's answers, asked only when a gesture needs them.
class ControllerQuestions final : public ARGestures::BodyQuestions {
 public:
  bool IsFireDart3D() const override {
    ARInputController* c = ARInputController::Instance();
    return c && c->IsFireDart3D();
  }
  bool IsPauseAction() const override {
    ARInputController* c = ARInputController::Instance();
    return c && c->IsPauseAction();
  }
};

// The joints one evaluation reads, with the rules every table shares.
struct Body {
  const JointPositions& pos;
  const JointFlags& tracked;

  // There is no range check, unlike JointAt: pass the constants above, not a joint number from a
  // record.
  vec3 operator[](int joint) const { return pos[static_cast<std::size_t>(joint)]; }
  bool T(int joint) const { return tracked[static_cast<std::size_t>(joint)]; }
  vec3 W() const { return pos[kWrist]; }
  vec3 E() const { return pos[kElbow]; }
  vec3 F() const { return W() - E(); }  // the forearm
  // Wrist at least 7.5 cm above the elbow, both tracked: how every arm movement begins.
  bool ArmRaised() const { return T(kWrist) && T(kElbow) && W().y - E().y >= 0.075f; }
  // The angle at the elbow between forearm and upper arm: 180 degrees with the arm straight, 90
  // with it bent square.
  float ElbowAngle() const { return engine::Angle(W() - E(), pos[kShoulder] - E()); }
};

bool RaisePose(const Body& b, float margin) {
  return b.T(kWrist) && b.T(kShoulder) && b[kWrist].y - b[kShoulder].y >= margin;
}

// Right arm held out and down, at most about 46 degrees below level. Both differences are
// negative, so the ratio is positive: 0.2 m down and 0.3 m out gives 0.67 and passes, 0.4 m down
// gives 1.33 and fails.
bool SelectRightPose(const Body& b) {
  if (!b.T(kWrist) || !b.T(kShoulder)) return false;
  const vec3 w = b[kWrist];
  const vec3 s = b[kShoulder];
  // The x test comes before the division and keeps the divisor away from zero.
  return w.y < s.y && w.x - s.x <= -0.05f && (w.y - s.y) / (w.x - s.x) <= 1.04f;
}

// Mirror of SelectRightPose: the x difference is positive here, so the ratio is negative and the
// comparison flips.
bool SelectLeftPose(const Body& b) {
  if (!b.T(kLeftWrist) || !b.T(kLeftShoulder)) return false;
  const vec3 w = b[kLeftWrist];
  const vec3 s = b[kLeftShoulder];
  return w.y < s.y && w.x - s.x >= 0.05f && (w.y - s.y) / (w.x - s.x) >= -1.04f;
}

}  // namespace

void ARGestures::CheckForGesture(std::int64_t userId, GestureData& gestureData, float timestamp,
                                 const JointPositions& jointsPos, const JointFlags& jointsTracked) {
  const ControllerQuestions questions;
  CheckForGesture(userId, gestureData, timestamp, jointsPos, jointsTracked, &questions);
}

// Begins the next step with new reference positions and a restarted clock. Steps that must keep
// the old clock and positions set the state themselves.
void ARGestures::SetGestureJoint(GestureData& g, float timestamp, int joint, vec3 jointPos, vec3 jointPos2) {
  g.jointPos = jointPos;
  g.jointPos2 = jointPos2;
  g.timestamp = timestamp;
  g.joint = joint;
  g.state += 1;
}

// Positions, clock and working values stay; only a reset by the record's owner clears the
// cancelled flag.
void ARGestures::SetGestureCancelled(GestureData& g) {
  g.state = 0;
  g.progress = 0.0f;
  g.cancelled = true;
}

// Losing the pose for a single call cancels the hold. Otherwise progress is the share of the
// duration gone by: 0.6 s into a 1.5 s hold gives 0.4.
void ARGestures::CheckPoseComplete(GestureData& g, float timestamp, vec3 jointPos, bool isInPose,
                                   float durationToComplete) {
  if (!isInPose) {
    SetGestureCancelled(g);
    return;
  }
  const float elapsed = timestamp - g.timestamp;
  g.progress = durationToComplete > 0.0f ? engine::Clamp01(elapsed / durationToComplete) : 1.0f;
  // A zero duration completes at once, whatever the clock says.
  if (elapsed >= durationToComplete || durationToComplete <= 0.0f) {
    g.timestamp = timestamp;
    g.jointPos = jointPos;
    g.complete = true;
    g.state += 1;
  }
}

void ARGestures::CheckForGesture(std::int64_t /*userId*/, GestureData& g, float now, const JointPositions& jointsPos,
                                 const JointFlags& jointsTracked, const BodyQuestions* questions) {
  if (g.complete) return;
  const Body b{jointsPos, jointsTracked};
  const float age = now - g.timestamp;
  auto complete = [&](vec3 p) { CheckPoseComplete(g, now, p, true, 0.0f); };
  // State 0 waits for the pose, state 1 holds it.
  auto holdPose = [&](bool inPose, float duration, int joint, vec3 p, vec3 p2) {
    if (g.state == 0) {
      if (inPose) SetGestureJoint(g, now, joint, p, p2);
    } else if (g.state == 1) {
      // The position stored on completion belongs to the joint noted at the start, the left wrist
      // for SelectLeft.
      CheckPoseComplete(g, now, JointAt(jointsPos, g.joint), inPose, duration);
    }
  };

  switch (g.gesture) {
    case Gestures::RaiseRightHandBack:
      holdPose(RaisePose(b, 0.1f), PoseCompleteDuration_BackPose, kWrist, b.W(), b.W());
      return;
    case Gestures::RaiseLeftHand:
      holdPose(RaisePose(b, 0.05f), PoseCompleteDuration, kWrist, b.W(), b.W());
      return;
    case Gestures::SelectRight:
      holdPose(SelectRightPose(b), PoseCompleteDuration, kWrist, b.W(), b.W());
      return;
    case Gestures::SelectLeft:
      holdPose(SelectLeftPose(b), PoseCompleteDuration, kLeftWrist, b[kLeftWrist], b.W());
      return;

    case Gestures::Pause: {
      const bool posture = questions && questions->IsPauseAction();
      if (g.state == 0) {
        if (posture) {
          g.timestamp = now;
          g.state = 1;
        }
      } else if (g.state == 1) {
        // The hold completes only between 4.0 and 4.2 s: with one call at 3.9 s and the next at
        // 4.3 s it is cancelled.
        if (age > 4.2f)
          SetGestureCancelled(g);
        else
          CheckPoseComplete(g, now, vec3(0.0f), posture, PoseCompleteDuration_Pause);
      }
      return;
    }

    case Gestures::Push:
      switch (g.state) {
        case 0:
          if (b.ArmRaised()) {
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
            g.progress = 0.1f;
          } else {
            SetGestureCancelled(g);
          }
          return;
        case 1:
          if (b.ArmRaised() && questions && questions->IsFireDart3D()) {
            g.progress = 0.5f;
            g.state = 2;  // the clock keeps running from the raise
          } else if (age > 0.8f) {
            SetGestureCancelled(g);
          }
          return;
        case 2:
          // The limit counts from the raise, so a swing found at 0.7 s leaves 0.3 s. The wrist's y
          // and x changes since the raise must sum to -0.1 m or less, such as 0.06 down and 0.05
          // toward negative x.
          if (age >= 1.0f) {
            SetGestureCancelled(g);
          } else if (b.T(kWrist) && b.T(kElbow) && b.T(kCenter) &&
                     (b.W().y - g.jointPos.y) + (b.W().x - g.jointPos.x) <= -0.1f) {
            complete(JointAt(jointsPos, g.joint));
          }
          return;
        default:
          return;
      }

    case Gestures::Dart:
      switch (g.state) {
        case 0:
          if (b.ArmRaised()) {
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
            g.progress = 0.2f;
            g.jointPosLast = b.W();
            g.data = b.F().z;
          } else {
            SetGestureCancelled(g);
          }
          return;
        case 1: {
          // The forward thrust of the forearm toward the camera.
          const vec3 F = b.F();
          const vec3 F0 = g.jointPos - g.jointPos2;
          const vec3 W = b.W();
          const float dot = F.z;
          const float a3 = engine::Angle(F0, F);
          const float a2 = engine::Angle(vec3(F0.x, 0.0f, F0.z), vec3(F.x, 0.0f, F.z));  // seen from above
          const float a1 = engine::Angle(vec3(0.0f, F0.y, F0.z), vec3(0.0f, F.y, F.z));  // seen from the side
          const float a4 = engine::Angle(F, engine::kForward);
          // Later steps leave this alone, so GestureCompleted receives the wrist's forward travel
          // at the moment the thrust was accepted.
          g.data_debug = W.z - g.jointPos.z;
          g.data_debug_2 = a4;
          if (dot < g.data && a3 >= 10.0f) {
            SetGestureCancelled(g);  // the forearm turned back
            return;
          }
          if (age >= 0.5f) {
            SetGestureCancelled(g);
            return;
          }
          // From here a failed test only waits for the next call. A thrust needs a forearm
          // pointing further forward than at the raise and within 70 degrees of forward, under 0.1
          // m of sideways drift, a turn of 12.5 degrees in at least one view, and 0.08 m of
          // forward travel.
          if (dot <= 0.0f || dot <= g.data) return;
          if (a4 > 70.0f) return;
          if (std::abs(static_cast<double>(W.x - g.jointPos.x)) >= 0.1) return;
          if (a2 < 12.5f && a1 < 12.5f) return;
          if (W.z - g.jointPos.z < 0.08f) return;
          g.progress = 0.5f;
          // The working value changes meaning here, from a forward component to the elbow angle
          // whose peak state 2 follows.
          g.data = b.ElbowAngle();
          SetGestureJoint(g, now, kWrist, W, b.E());
          return;
        }
        case 2: {
          // Follow the largest elbow angle while the arm stretches.
          g.progress = 0.7f;
          const float e = b.ElbowAngle();
          if (e >= g.data) {
            g.jointPos = b.W();
            g.jointPos2 = b.E();
            g.data = e;
          }
          // The positions and clock are renewed, but the peak angle stays for state 3 to compare
          // with.
          if (age >= 0.1f) SetGestureJoint(g, now, kWrist, b.W(), b.E());
          return;
        }
        case 3: {
          const float e = b.ElbowAngle();
          // The throw ends when the elbow has bent 7.5 degrees back from its peak, 142.5 after a
          // peak of 150, or stands at 85 or less.
          if (e <= 85.0f || e - g.data <= -7.5f) complete(b.W());
          return;
        }
        default:
          return;
      }

    case Gestures::Aim:
      switch (g.state) {
        case 0:
          if (b.ArmRaised()) {
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
            g.progress = 0.1f;
            g.data = b.F().z;
          } else {
            SetGestureCancelled(g);
          }
          return;
        case 1:
          // Aiming is a pull back: within 2 s the forearm turns by 25 degrees or more and points
          // less far forward than at the raise.
          if (age >= 2.0f) {
            SetGestureCancelled(g);
          } else if (engine::Angle(g.jointPos - g.jointPos2, b.F()) >= 25.0f && b.F().z < g.data) {
            g.data = b.F().z;
            g.progress = 0.5f;
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
          }
          return;
        case 2:
          if (age < 2.0f)
            g.progress = 0.9f;
          else
            SetGestureCancelled(g);
          return;
        default:
          return;
      }

    case Gestures::AimPull:
      switch (g.state) {
        case 0:
          if (b.ArmRaised()) {
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
            g.progress = 0.2f;
          } else {
            SetGestureCancelled(g);
          }
          return;
        case 1: {
          if (age >= 1.2f) {
            SetGestureCancelled(g);
            return;
          }
          const float up = engine::Angle(b.F(), engine::kUp);
          g.data = up;
          // Entering needs a forearm within 20 degrees of upright and a wrist 0.14 m back. State 2
          // tolerates up to 45 degrees, so a small wobble doesn't end the aim.
          if (up <= 20.0f && static_cast<double>(b.W().z - g.jointPos.z) <= -0.14) {
            g.progress = 0.5f;
            g.state = 2;  // the clock keeps running
          }
          return;
        }
        case 2:
          if (b.W().z > g.jointPos.z || engine::Angle(b.F(), engine::kUp) > 45.0f)
            SetGestureCancelled(g);
          else
            g.progress = 0.9f;
          return;
        default:
          return;
      }

    case Gestures::DartBack:
      switch (g.state) {
        case 0:
          // Unlike the other movements this needs no raised arm, and an untracked wrist waits
          // without cancelling.
          if (b.T(kWrist)) {
            SetGestureJoint(g, now, kWrist, b.W(), b.E());
            g.progress = 0.2f;
            g.data = b.F().z;
          }
          return;
        case 1:
          if (age >= 0.333f) {
            SetGestureCancelled(g);
          } else if (engine::Angle(g.jointPos - g.jointPos2, b.F()) >= 10.0f && b.F().z < g.data) {
            complete(b.W());
          }
          return;
        default:
          return;
      }

    case Gestures::None:
    default:
      return;  // not a gesture kind: never evaluated
  }
}
