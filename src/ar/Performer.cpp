#include "ar/Performer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "ar/BodyAction.h"
#include "ar/MinimumJerk.h"
#include "ar/TwoBoneIk.h"

namespace ar {
namespace {

using J = SkeletonPointName;
constexpr float kTwoPi = 6.28318531f;

std::size_t Slot(J joint) { return static_cast<std::size_t>(JointIndex(joint)); }

glm::vec3 Yaw(glm::vec3 p, float c, float s) { return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c}; }
glm::vec3 YawInverse(glm::vec3 p, float c, float s) { return {p.x * c - p.z * s, p.y, p.x * s + p.z * c}; }

// Arm axes (outward, up, forward) to camera axes.
glm::vec3 ArmToCamera(glm::vec3 v, int side) { return {side == 0 ? -v.x : v.x, v.y, v.z}; }

glm::vec3 BlendDirection(glm::vec3 a, glm::vec3 b, float s) {
  const glm::vec3 m = glm::mix(a, b, s);
  return glm::length(m) > 1e-5f ? glm::normalize(m) : b;
}

// The wrist sweeps around the shoulder: its direction turns on a great
// circle while its distance changes linearly.
glm::vec3 Arc(glm::vec3 a, glm::vec3 b, float s) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la < 1e-4f || lb < 1e-4f) return glm::mix(a, b, s);
  const glm::vec3 da = a / la;
  const glm::vec3 db = b / lb;
  const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
  if (angle < 1e-3f || angle > 3.1f) return glm::mix(a, b, s);
  const glm::vec3 dir = (std::sin((1.0f - s) * angle) * da + std::sin(s * angle) * db) / std::sin(angle);
  return dir * (la + (lb - la) * s);
}

}  // namespace

Performer::Performer(PerformerParams params) : Performer(params, PerformerScript(params.place)) {}

Performer::Performer(PerformerParams params, PerformerScript script)
    : params_(params),
      shape_(BodyShape::Make(params.height, params.shoulderWidth)),
      script_(std::move(script)),
      rng_(params.seed),
      place_(params.place) {
  const glm::vec3 neck(0.0f, shape_.neckY, 0.0f);
  const glm::vec3 centre(0.0f, shape_.centreY, 0.0f);
  toLocal_ = params_.cursor.BodyLocal(neck, centre);
  const float n = std::max(0.0f, params_.noise);
  for (Drift& d : jitter_) d = Drift(0.003f * n, 0.1f);
  for (Drift& d : sway_) d = Drift(0.006f * n, 1.5f);
  for (auto& arm : arms_) arm.reserve(8);
  walk_.reserve(2);
  hides_.reserve(8);
}

// --- poses ---

Performer::ArmPose Performer::RestPose() const {
  const float a = shape_.ArmLength();
  return {{0.06f * a, -0.95f * a, 0.08f * a}, {0.0f, 0.0f, -1.0f}, Kind::Rest};
}

Performer::ArmPose Performer::RaisePose() const {
  const float a = shape_.ArmLength();
  return {{0.06f * a, 0.88f * a, 0.17f * a}, {1.0f, 0.0f, -0.3f}, Kind::Raised};
}

Performer::ArmPose Performer::StretchPose() const {
  const float a = shape_.ArmLength();
  return {{0.92f * a, -0.25f * a, 0.10f * a}, {0.0f, -1.0f, -0.4f}, Kind::Side};
}

Performer::ArmPose Performer::SidePose() const {
  const float a = shape_.ArmLength();
  return {{0.62f * a, -0.77f * a, -0.12f * a}, {0.0f, -1.0f, -0.6f}, Kind::Side};
}

Performer::ArmPose Performer::HipPose() const {
  // Wrist on the side of the pelvis, a hand's breadth above the hip joint;
  // the elbow points out to the side and a little back.
  const float out = shape_.hipHalfWidth + 0.05f - 0.5f * shape_.shoulderWidth;
  const float up = shape_.hipY + 0.06f * shape_.height - shape_.shoulderY;
  return {{out, up, -0.01f}, {1.0f, 0.0f, -0.35f}, Kind::Hip};
}

Performer::ArmPose Performer::AimPose(glm::vec2 viewport, float forward) const {
  // The wrist offset the cursor needs, in the game's body-local frame, back
  // to camera axes and then to the right arm's (outward is -x).
  const glm::vec2 xy = params_.cursor.WristOffset(viewport);
  const glm::vec3 camera = glm::transpose(toLocal_) * glm::vec3(xy.x, xy.y, forward);
  return {{-camera.x, camera.y, camera.z}, {0.3f, -1.0f, 0.0f}, Kind::Aim};
}

glm::vec3 Performer::Forearm(const ArmPose& pose) const {
  const LimbPose limb = SolveTwoBone(glm::vec3(0.0f), pose.wrist, shape_.upperArm, shape_.forearm, pose.pole);
  return limb.end - limb.middle;
}

bool Performer::CockedPose(glm::vec2 viewport, const ArmPose& aim, float forward, ArmPose& out) const {
  // The forearm tips back about the elbow before the thrust, far enough
  // (15 degrees, its forward part shrinking, the wrist still well above the
  // elbow) that the throw's measurement starts afresh from the cocked arm.
  // The wrist goes straight back, so the cursor stays on the aim; where that
  // alone does not tip the forearm enough the elbow comes forward as well.
  const glm::vec3 aimForearm = Forearm(aim);
  for (float lean : {0.0f, 0.5f, 1.0f, 1.5f}) {
    for (float pull = 0.06f; pull <= 0.301f; pull += 0.02f) {
      ArmPose pose = AimPose(viewport, forward - pull);
      pose.pole = aim.pole + glm::vec3(0.0f, 0.0f, lean);
      const glm::vec3 f = Forearm(pose);
      const float turn = glm::degrees(std::acos(std::clamp(
          glm::dot(glm::normalize(f), glm::normalize(aimForearm)), -1.0f, 1.0f)));
      if (turn >= 15.0f && f.z < aimForearm.z - 0.01f && f.y >= 0.1f) {
        out = pose;
        return true;
      }
    }
  }
  out = AimPose(viewport, forward - 0.1f);
  out.pole = aim.pole;
  return false;
}

Performer::ArmPose Performer::ReadyPose(const ArmPose& aim) const {
  // Under the aim, the upper arm hanging, the forearm about level: from here
  // the hand rises into the aim without coming forward, so bringing the hand
  // up (or down) never looks like a forward throw.
  // Measured in the game's body-local frame, where the throw is judged: the
  // wrist 3 cm behind the aim, never ahead of it. An aim further out than
  // the forearm's length brings the elbow forward.
  glm::vec3 local = toLocal_ * glm::vec3(-aim.wrist.x, aim.wrist.y, aim.wrist.z);
  local.z -= 0.03f;
  const float elbowAhead = std::max(0.0f, local.z - 0.9f * shape_.forearm);
  local.y = -0.9f * std::sqrt(std::max(0.0f, shape_.upperArm * shape_.upperArm - elbowAhead * elbowAhead));
  const glm::vec3 camera = glm::transpose(toLocal_) * local;
  return {{-camera.x, camera.y, camera.z}, {0.2f, -1.0f, -1.0f}, Kind::Ready};
}

// --- tracks ---

Performer::ArmPose Performer::ArmAt(Side side, double t, float& swing) const {
  const auto& segs = arms_[side];
  if (segs.empty()) {
    swing = 1.0f;
    return RestPose();
  }
  const ArmSegment* seg = &segs.front();
  for (const ArmSegment& s : segs)
    if (s.t0 <= t) seg = &s;
  const double span = seg->t1 - seg->t0;
  const float u = span > 0.0 ? static_cast<float>((t - seg->t0) / span) : 1.0f;
  const float s = MinimumJerk(u);

  // Position along the poses by the wrist's path length.
  std::array<float, 3> legs{};
  float total = 0.0f;
  for (int i = 0; i + 1 < seg->count; ++i) {
    legs[static_cast<std::size_t>(i)] =
        glm::distance(seg->points[static_cast<std::size_t>(i)].wrist, seg->points[static_cast<std::size_t>(i) + 1].wrist) + 1e-4f;
    total += legs[static_cast<std::size_t>(i)];
  }
  float along = s * total;
  int leg = 0;
  while (leg + 2 < seg->count && along > legs[static_cast<std::size_t>(leg)]) along -= legs[static_cast<std::size_t>(leg++)];
  const float f = std::clamp(along / legs[static_cast<std::size_t>(leg)], 0.0f, 1.0f);
  const ArmPose& a = seg->points[static_cast<std::size_t>(leg)];
  const ArmPose& b = seg->points[static_cast<std::size_t>(leg) + 1];
  const auto aimLike = [](Kind k) { return k == Kind::Aim || k == Kind::Ready; };
  const bool line = aimLike(a.kind) && aimLike(b.kind);

  const ArmPose& first = seg->points.front();
  const ArmPose& last = seg->points[static_cast<std::size_t>(seg->count - 1)];
  swing = (first.Swings() ? 1.0f - s : 0.0f) + (last.Swings() ? s : 0.0f);
  ArmPose pose;
  pose.wrist = line ? glm::mix(a.wrist, b.wrist, f) : Arc(a.wrist, b.wrist, f);
  pose.pole = BlendDirection(a.pole, b.pole, f);
  pose.kind = f >= 0.5f ? b.kind : a.kind;
  return pose;
}

void Performer::MoveArm(Side side, double t, const ArmPose& to, double reach) {
  float swing = 0.0f;
  const ArmPose from = ArmAt(side, t, swing);
  ArmSegment seg{t, t + std::max(0.0, reach), {}, 0};
  auto add = [&seg](const ArmPose& p) { seg.points[static_cast<std::size_t>(seg.count++)] = p; };
  add(from);
  // Ways around poses that would otherwise pass for a throw: a raised hand
  // comes down out to the side, and the hand enters and leaves an aim from
  // below.
  // From an aim up to a raised hand the hand goes straight, held high.
  const bool high = from.kind == Kind::Aim && to.kind == Kind::Raised;
  if (!high) {
    if (from.kind == Kind::Raised && to.kind != Kind::Raised) add(SidePose());
    if (from.kind == Kind::Aim && to.kind != Kind::Aim) add(ReadyPose(from));
    if (to.kind == Kind::Aim && from.kind != Kind::Aim && from.kind != Kind::Ready) add(ReadyPose(to));
  // From one aim to another at a different reach: down, across, up.
  if (from.kind == Kind::Aim && to.kind == Kind::Aim && std::abs(from.wrist.z - to.wrist.z) > 0.04f) {
    add(ReadyPose(from));
    add(ReadyPose(to));
  }
  }
  add(to);
  auto& segs = arms_[side];
  segs.clear();
  segs.push_back(seg);
}

void Performer::AddArmSegment(Side side, double t0, double t1, const ArmPose& to) {
  auto& segs = arms_[side];
  const ArmPose from = segs.empty() ? RestPose() : segs.back().points[static_cast<std::size_t>(segs.back().count - 1)];
  ArmSegment seg{t0, t1, {}, 2};
  seg.points[0] = from;
  seg.points[1] = to;
  segs.push_back(seg);
}

glm::vec2 Performer::PlaceAt(double t, glm::vec2* velocity) const {
  if (velocity) *velocity = glm::vec2(0.0f);
  if (walk_.empty()) return params_.place;
  const WalkSegment& w = walk_.back();
  const double span = w.t1 - w.t0;
  if (t >= w.t1 || span <= 0.0) return w.to;
  if (t <= w.t0) return w.from;
  const float u = static_cast<float>((t - w.t0) / span);
  if (velocity) *velocity = (w.to - w.from) * (MinimumJerkSpeed(u) / static_cast<float>(span));
  return glm::mix(w.from, w.to, MinimumJerk(u));
}

void Performer::Start(const TimedAction& timed) {
  const double t = timed.start;
  std::visit(
      [&](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, act::Stand>) {
          MoveArm(kRight, t, RestPose(), a.reach);
          MoveArm(kLeft, t, RestPose(), a.reach);
        } else if constexpr (std::is_same_v<T, act::WalkTo>) {
          const glm::vec2 from = PlaceAt(t, nullptr);
          const double d = a.duration > 0.0 ? a.duration : WalkDuration(glm::distance(from, a.place));
          walk_.clear();
          walk_.push_back({t, t + d, from, a.place});
        } else if constexpr (std::is_same_v<T, act::Leave>) {
          // The script turns Leave into a walk; kept for scripts built by hand.
          const glm::vec2 from = PlaceAt(t, nullptr);
          const glm::vec2 to = from + glm::vec2(a.side > 0.0f ? 3.5f : -3.5f, 0.0f);
          walk_.clear();
          walk_.push_back({t, t + (a.duration > 0.0 ? a.duration : WalkDuration(3.5f)), from, to});
        } else if constexpr (std::is_same_v<T, act::RaiseRightHand>) {
          MoveArm(kRight, t, RaisePose(), a.reach);
        } else if constexpr (std::is_same_v<T, act::StretchRightArm>) {
          MoveArm(kRight, t, StretchPose(), a.reach);
        } else if constexpr (std::is_same_v<T, act::StretchLeftArm>) {
          MoveArm(kLeft, t, StretchPose(), a.reach);
        } else if constexpr (std::is_same_v<T, act::PointCursor>) {
          const glm::vec2 v = a.target ? a.target() : a.viewport;
          MoveArm(kRight, t, AimPose(v, 0.43f * shape_.ArmLength()), a.reach);
        } else if constexpr (std::is_same_v<T, act::Throw>) {
          const glm::vec2 v = a.target ? a.target() : a.viewport;
          const float arm = shape_.ArmLength();
          // An aim from which the throw can start (wrist well above the
          // elbow) and the arm can cock; a low aim needs the elbow hanging
          // straight down, or a little back.
          const float forward = 0.43f * arm;
          ArmPose aim = AimPose(v, forward);
          ArmPose back;
          bool found = false;
          for (const glm::vec3 pole : {glm::vec3(0.3f, -1.0f, 0.0f), glm::vec3(0.1f, -1.0f, 0.0f),
                                       glm::vec3(0.0f, -1.0f, -0.3f), glm::vec3(0.0f, -1.0f, -0.6f)}) {
            aim.pole = pole;
            found = Forearm(aim).y >= 0.1f && CockedPose(v, aim, forward, back);
            if (found) break;
          }
          if (!found) {
            aim.pole = glm::vec3(0.3f, -1.0f, 0.0f);
            CockedPose(v, aim, forward, back);
          }
          // Stretched as far as the arm goes with the wrist on the aim line.
          const glm::vec2 xy = params_.cursor.WristOffset(v);
          const float reach = 0.97f * arm;
          const float ahead = std::sqrt(std::max(0.0f, reach * reach - glm::dot(xy, xy)));
          ArmPose out = AimPose(v, std::max(ahead, forward + 0.1f));
          out.pole = aim.pole;
          double at = t + a.aimReach;
          MoveArm(kRight, t, aim, a.aimReach);
          AddArmSegment(kRight, at, at + a.aimHold, aim);
          at += a.aimHold;
          AddArmSegment(kRight, at, at + a.cock, back);
          at += a.cock;
          AddArmSegment(kRight, at, at + a.settle, back);
          at += a.settle;
          AddArmSegment(kRight, at, at + a.thrust, out);
          at += a.thrust;
          AddArmSegment(kRight, at, at + a.followThrough, out);
          at += a.followThrough;
          AddArmSegment(kRight, at, at + a.recover, aim);
        } else if constexpr (std::is_same_v<T, act::PausePose>) {
          MoveArm(kRight, t, HipPose(), a.reach);
          MoveArm(kLeft, t, HipPose(), a.reach);
        } else if constexpr (std::is_same_v<T, act::HideJoint>) {
          hides_.push_back({a.joint, t, t + a.duration, a.absent});
        } else {
          static_assert(std::is_same_v<T, act::Wait>);
        }
      },
      timed.action);
}

// --- per frame ---

void Performer::Update(double now) {
  float dt = 0.0f;
  if (!started_) {
    started_ = true;
  } else {
    now = std::max(now, time_);
    dt = static_cast<float>(now - time_);
  }
  time_ = now;
  const auto& actions = script_.Actions();
  while (nextAction_ < actions.size() && actions[nextAction_].start <= now) Start(actions[nextAction_++]);
  std::erase_if(hides_, [now](const Hide& h) { return h.t1 < now; });
  BuildClean(now, dt);
  BuildReport(now, dt);
}

void Performer::BuildClean(double t, float dt) {
  const BodyShape& b = shape_;
  const float yaw = glm::radians(params_.yawDeg);
  const float cy = std::cos(yaw);
  const float sy = std::sin(yaw);

  // Walking: the feet step in turn along the direction of travel.
  glm::vec2 velocity;
  place_ = PlaceAt(t, &velocity);
  const float speed = glm::length(velocity);
  const float stepLength = 0.3f + 0.25f * std::min(speed, 1.2f) / 1.2f;
  gaitPhase_ = std::fmod(gaitPhase_ + speed * dt / (2.0f * stepLength), 1.0f);
  const float amp = std::min(1.0f, speed / 0.3f);
  const glm::vec3 travel =
      speed > 1e-4f ? YawInverse(glm::vec3(velocity.x, 0.0f, velocity.y), cy, sy) / speed : glm::vec3(0.0f);
  const float c = std::cos(kTwoPi * gaitPhase_);
  const float s = std::sin(kTwoPi * gaitPhase_);
  const float bob = 0.012f * amp * std::cos(2.0f * kTwoPi * gaitPhase_);

  // Joints in the person's axes, origin on the floor under the body centre.
  JointFrame p{};
  const float half = 0.5f * b.shoulderWidth;
  p[Slot(J::Body_Center)] = {0.0f, b.centreY + bob, 0.0f};
  p[Slot(J::Neck)] = {0.0f, b.neckY + bob, 0.0f};
  p[Slot(J::Head_Top)] = {0.0f, b.height + bob, 0.0f};
  p[Slot(J::Right_Shoulder)] = {-half, b.shoulderY + bob, 0.0f};
  p[Slot(J::Left_Shoulder)] = {half, b.shoulderY + bob, 0.0f};
  p[Slot(J::Right_Hip)] = {-b.hipHalfWidth, b.hipY + bob, 0.0f};
  p[Slot(J::Left_Hip)] = {b.hipHalfWidth, b.hipY + bob, 0.0f};

  const float stride = 0.5f * stepLength * amp;
  const glm::vec3 rightFoot = glm::vec3(-b.hipHalfWidth - 0.01f, b.ankleY + 0.08f * amp * std::max(0.0f, -c), 0.02f) -
                              travel * (stride * s);
  const glm::vec3 leftFoot = glm::vec3(b.hipHalfWidth + 0.01f, b.ankleY + 0.08f * amp * std::max(0.0f, c), 0.02f) +
                             travel * (stride * s);
  const LimbPose rightLeg = SolveTwoBone(p[Slot(J::Right_Hip)], rightFoot, b.thigh, b.shank, {-0.1f, 0.0f, 1.0f});
  const LimbPose leftLeg = SolveTwoBone(p[Slot(J::Left_Hip)], leftFoot, b.thigh, b.shank, {0.1f, 0.0f, 1.0f});
  p[Slot(J::Right_Knee)] = rightLeg.middle;
  p[Slot(J::Right_Ankle)] = rightLeg.end;
  p[Slot(J::Left_Knee)] = leftLeg.middle;
  p[Slot(J::Left_Ankle)] = leftLeg.end;

  const glm::vec3 root(place_.x, params_.floorY, place_.y);
  for (std::size_t i = 0; i < p.size(); ++i) clean_[i] = root + Yaw(p[i], cy, sy);

  // Arms, in the camera's axes whichever way the body is turned: a player
  // points, aims and throws toward the phone. A resting arm swings against
  // the leg on its side.
  const glm::vec3 facing = Yaw(glm::vec3(0.0f, 0.0f, 1.0f), cy, sy);
  for (int side = 0; side < 2; ++side) {
    float swing = 0.0f;
    const ArmPose pose = ArmAt(static_cast<Side>(side), t, swing);
    const glm::vec3 shoulder = clean_[Slot(side == kRight ? J::Right_Shoulder : J::Left_Shoulder)];
    const float forward = 0.1f * amp * swing * (side == kRight ? s : -s);
    const glm::vec3 target = shoulder + ArmToCamera(pose.wrist, side) + facing * forward;
    const LimbPose arm = SolveTwoBone(shoulder, target, b.upperArm, b.forearm, ArmToCamera(pose.pole, side));
    clean_[Slot(side == kRight ? J::Right_Elbow : J::Left_Elbow)] = arm.middle;
    clean_[Slot(side == kRight ? J::Right_Wrist : J::Left_Wrist)] = arm.end;
  }
}

void Performer::BuildReport(double t, float dt) {
  // One draw after another, in a fixed order (z before x, as the desktop
  // build has always drawn them): the arguments of one call are evaluated in
  // an order each compiler chooses, and the same seed must move the
  // performer the same way in every build.
  glm::vec3 sway(0.0f);
  sway.z = sway_[1].Step(rng_, dt);
  sway.x = sway_[0].Step(rng_, dt);
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    glm::vec3 jitter;
    jitter.z = jitter_[3 * i + 2].Step(rng_, dt);
    jitter.y = jitter_[3 * i + 1].Step(rng_, dt);
    jitter.x = jitter_[3 * i].Step(rng_, dt);
    joints_[i] = clean_[i] + sway + jitter;
  }

  const PinholeCamera& camera = params_.camera;
  const float tanWidth = camera.TanHalfWidth();
  if (PinholeCamera::InImage(camera.Project(joints_[Slot(J::Body_Center)], tanWidth))) {
    listed_ = true;
    state_ = EngineTrackingState::Tracking;
    lastSeen_ = t;
  } else {
    listed_ = lastSeen_ >= 0.0 && t - lastSeen_ <= params_.lostGrace;
    state_ = EngineTrackingState::Paused;
  }

  skeleton_.clear();
  for (int i = 0; i < kJointCount; ++i) {
    const J joint = JointAt(i);
    bool hidden = false;
    bool absent = false;
    for (const Hide& h : hides_) {
      if (h.joint != joint || t < h.t0 || t > h.t1) continue;
      hidden = true;
      absent = absent || h.absent;
    }
    if (absent) continue;
    JointSample sample;
    sample.coord3D = joints_[static_cast<std::size_t>(i)];
    const auto image = camera.Project(sample.coord3D, tanWidth);
    if (image) sample.coord2D = glm::vec3(*image, 0.0f);
    const bool valid = !hidden && PinholeCamera::InImage(image);
    sample.valid2D = valid;
    sample.valid3D = valid;
    sample.confidence = valid ? 0.9f : 0.0f;
    skeleton_.set(joint, sample);
  }

  // The posture is judged on the noise-free pose, as a tracker's classifier
  // looks at many frames.
  SkeletonMap clean;
  for (int i = 0; i < kJointCount; ++i) {
    JointSample sample;
    sample.valid3D = true;
    sample.coord3D = clean_[static_cast<std::size_t>(i)];
    clean.set(JointAt(i), sample);
  }
  action_ = ClassifyBodyAction(clean);
}

}  // namespace ar
