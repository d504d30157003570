#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ar/BodyShape.h"
#include "ar/CursorRule.h"
#include "ar/JointFile.h"
#include "ar/Noise.h"
#include "ar/PerformerScript.h"
#include "ar/PinholeCamera.h"
#include "ar/SkeletonMap.h"
#include "ar/TrackedBody.h"

namespace ar {

struct PerformerParams {
  float height = 1.75f;           // metres, floor to head top
  float shoulderWidth = 0.38f;    // metres between the shoulder joints
  glm::vec2 place{0.0f, -2.2f};   // first floor position, camera-space x and z in metres
  float floorY = -1.2f;           // camera-space y of the floor: the phone stands 1.2 m above it
  float yawDeg = 0.0f;            // degrees turned about the vertical; 0 faces the camera, > 0 turns toward +x
  uint64_t seed = 1;              // seed of the jitter; the same seed and times repeat exactly
  float noise = 1.0f;             // scale of the jitter (about 3 mm per joint, 6 mm body sway); 0: exact poses
  double lostGrace = 0.5;         // seconds a person out of view stays listed, as Paused
  PinholeCamera camera{};         // the phone's camera: decides which joints are in view
  CursorRule cursor{};            // the game's hand-cursor rule, for PointCursor and Throw
};

// A synthetic person in front of the phone: fifteen joints of a kinematic
// body of the given height and shoulder width, moved by a script of timed
// actions along minimum-jerk paths, with a little seeded jitter. Joints out
// of the camera's view, or hidden by the script, are reported as not valid.
// The person is listed while the body centre is in view (and for a short
// grace after it leaves, as Paused).
class Performer {
 public:
  explicit Performer(PerformerParams params = {});
  Performer(PerformerParams params, PerformerScript script);

  // The script; actions may be added while the performer runs, at or after its current time.
  PerformerScript& Script() { return script_; }
  const PerformerParams& Params() const { return params_; }
  const BodyShape& Shape() const { return shape_; }

  // Moves to time `now` (seconds, the script's clock). Earlier times than the
  // last are taken as the last. Allocates nothing once the script has run.
  void Update(double now);

  // --- results of the latest Update ---
  double Time() const { return time_; }
  bool Listed() const { return listed_; }  // the tracker lists this person
  EngineTrackingState State() const { return state_; }  // Tracking, or Paused while out of view
  const SkeletonMap& Skeleton() const { return skeleton_; }  // joints as the tracker reports them
  const JointFrame& Joints() const { return joints_; }       // all fifteen camera-space positions, with jitter
  const JointFrame& CleanJoints() const { return clean_; }   // the same without jitter
  int32_t Action() const { return action_; }                 // body-action code of the pose
  glm::vec2 Place() const { return place_; }                 // floor position, x and z

 private:
  // An arm pose relative to its shoulder, in the arm's own axes: outward
  // (the camera's -x for the right arm, +x for the left), up, toward the
  // camera; `pole` is where the elbow points.
  enum class Kind { Rest, Raised, Side, Aim, Ready, Hip };
  struct ArmPose {
    glm::vec3 wrist{0.0f};
    glm::vec3 pole{0.0f, 0.0f, -1.0f};
    Kind kind = Kind::Rest;
    bool Swings() const { return kind == Kind::Rest; }  // a resting arm swings while walking
  };
  // One minimum-jerk movement through up to four poses. The wrist goes
  // straight between aim-like poses and sweeps around the shoulder otherwise.
  struct ArmSegment {
    double t0, t1;
    std::array<ArmPose, 4> points;
    int count;  // poses used, 2..4
  };
  struct WalkSegment {
    double t0, t1;
    glm::vec2 from, to;
  };
  struct Hide {
    SkeletonPointName joint;
    double t0, t1;
    bool absent;
  };
  enum Side { kRight = 0, kLeft = 1 };

  void Start(const TimedAction& action);
  void MoveArm(Side side, double t, const ArmPose& to, double reach);
  void AddArmSegment(Side side, double t0, double t1, const ArmPose& to);
  ArmPose ArmAt(Side side, double t, float& swing) const;
  glm::vec2 PlaceAt(double t, glm::vec2* velocity) const;
  ArmPose RestPose() const;
  ArmPose RaisePose() const;
  ArmPose StretchPose() const;
  ArmPose HipPose() const;
  ArmPose SidePose() const;  // arm out to the side, on the way down from a raised hand
  ArmPose AimPose(glm::vec2 viewport, float forward) const;  // forward: metres in front of the shoulder
  ArmPose ReadyPose(const ArmPose& aim) const;  // elbow down, forearm level, under an aim
  // The forearm tipped back from `aim` (wrist `forward` metres ahead); false
  // when no such pose keeps the wrist well above the elbow.
  bool CockedPose(glm::vec2 viewport, const ArmPose& aim, float forward, ArmPose& out) const;
  glm::vec3 Forearm(const ArmPose& pose) const;  // wrist minus elbow of a pose, arm axes
  void BuildClean(double t, float dt);
  void BuildReport(double t, float dt);

  PerformerParams params_;
  BodyShape shape_;
  PerformerScript script_;
  std::size_t nextAction_ = 0;
  glm::mat3 toLocal_{1.0f};  // camera space -> the game's body-local frame (upright torso)

  std::array<std::vector<ArmSegment>, 2> arms_;
  std::vector<WalkSegment> walk_;
  std::vector<Hide> hides_;

  Random rng_;
  std::array<Drift, 3 * kJointCount> jitter_;
  std::array<Drift, 2> sway_;

  bool started_ = false;
  double time_ = 0.0;
  double lastSeen_ = -1.0;
  float gaitPhase_ = 0.0f;
  glm::vec2 place_{0.0f};
  bool listed_ = false;
  EngineTrackingState state_ = EngineTrackingState::Paused;
  SkeletonMap skeleton_;
  JointFrame joints_{};
  JointFrame clean_{};
  int32_t action_ = 0;
};

}  // namespace ar
