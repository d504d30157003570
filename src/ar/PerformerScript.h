#pragma once

#include <functional>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "ar/SkeletonPointName.h"

namespace ar {

// The actions a synthetic performer can be told to do. Times are seconds,
// places are camera-space floor positions (x, z) in metres. Arm actions move
// the hand along a minimum-jerk path for `reach` seconds, then hold the pose
// for `hold` seconds; the pose stays after that until another action moves
// the arm. Body sides are the performer's own: the right arm is on the
// camera's -x side while the performer faces the camera.
namespace act {

// Both arms down by the sides.
struct Stand {
  double hold = 1.0;   // seconds
  double reach = 0.6;  // seconds to get there
};

// Walk to a place, facing the camera (steps sideways or back as needed).
struct WalkTo {
  glm::vec2 place{0.0f, -2.2f};  // camera-space x and z, metres
  double duration = 0.0;         // seconds; 0: at a comfortable 0.9 m/s on average
};

// The right hand raised above the head (the game's confirm gesture).
struct RaiseRightHand {
  double hold = 2.0;
  double reach = 0.6;
};

// The right arm stretched out to the performer's right, a little below the shoulder.
struct StretchRightArm {
  double hold = 2.0;
  double reach = 0.6;
};

// The left arm stretched out to the performer's left, a little below the shoulder.
struct StretchLeftArm {
  double hold = 2.0;
  double reach = 0.6;
};

// The right hand held in front of the shoulder so that the game's hand cursor
// shows at a viewport point (0..1, origin bottom left).
struct PointCursor {
  glm::vec2 viewport{0.5f, 0.5f};       // where the cursor should go
  std::function<glm::vec2()> target{};  // when set, asked at the action's start instead of `viewport`
  double hold = 1.0;
  double reach = 0.5;
};

// Aim at a viewport point as PointCursor does, then throw: pull the forearm
// back, thrust it toward the camera with the arm stretching (about 4 m/s at
// the wrist), hold the follow-through, and come back to the aim.
struct Throw {
  glm::vec2 viewport{0.5f, 0.55f};
  std::function<glm::vec2()> target{};// when set, asked at the action's start instead of `viewport`
  double aimReach = 0.5;       // seconds to bring the hand to the aim
  double aimHold = 0.5;        // seconds of steady aim
  double cock = 0.22;          // seconds pulling the forearm back
  double settle = 0.06;        // seconds still at the back
  double thrust = 0.16;        // seconds of the forward thrust
  double followThrough = 0.18; // seconds holding the stretched arm
  double recover = 0.55;       // seconds back to the aim
};

// Both hands on the hips: the posture the tracker reports as action code 4.
struct PausePose {
  double hold = 4.5;
  double reach = 0.6;
};

// The tracker loses one joint for a while: reported as not valid, or left
// out of the skeleton when `absent`. Does not take time in a Then sequence.
struct HideJoint {
  SkeletonPointName joint = SkeletonPointName::Right_Wrist;
  double duration = 1.0;
  bool absent = false;
};

// Walk sideways out of the camera's view.
struct Leave {
  float side = 1.0f;      // > 0 out at the camera's +x side, otherwise at -x
  double duration = 0.0;  // seconds; 0: as WalkTo
};

// Do nothing new.
struct Wait {
  double duration = 1.0;
};

}  // namespace act

using Action = std::variant<act::Stand, act::WalkTo, act::RaiseRightHand, act::StretchRightArm,
                            act::StretchLeftArm, act::PointCursor, act::Throw, act::PausePose,
                            act::HideJoint, act::Leave, act::Wait>;

struct TimedAction {
  double start = 0.0;  // seconds
  Action action;
};

// A timeline of actions. Actions on different parts of the body (walking, the
// right arm, the left arm, hiding a joint) may overlap; a later action on the
// same part takes over from wherever that part is at its start.
//
// The script follows where its walks lead, from `start` on, so that a walk
// with no duration gets one from its length, and Leave becomes a walk to a
// place 3.5 m to the side. Walks should be added in time order for that.
class PerformerScript {
 public:
  explicit PerformerScript(glm::vec2 start = {0.0f, -2.2f}) : place_(start) {}  // the performer's first place

  PerformerScript& At(double start, Action action);  // starts at `start` seconds
  PerformerScript& Then(Action action);              // starts when the previous At/Then action's time is up
  void Reserve(std::size_t actions) { actions_.reserve(actions); }  // room, so a growing script allocates less
  // Drops the actions that start after `time` (seconds); the next Then
  // starts at `time`, taking over from wherever the body is then.
  void CutAfter(double time);

  double End() const { return cursor_; }  // when the last At/Then action's time is up
  glm::vec2 Place() const { return place_; }  // where the walks added so far end
  const std::vector<TimedAction>& Actions() const { return actions_; }  // by start time, ties in order added

 private:
  std::vector<TimedAction> actions_;
  double cursor_ = 0.0;
  glm::vec2 place_;
};

// Seconds an action takes (for a walk, its duration as given).
double SequenceDuration(const Action& action);

// Seconds a comfortable walk of `metres` takes.
double WalkDuration(float metres);

}  // namespace ar
