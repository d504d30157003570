// The camera pose model's landmarks mapped to the tracker's fifteen joints:
// units, axes, placement in the room, derived joints, and what bad or
// missing landmarks do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ar/PinholeCamera.h"
#include "ar/PoseLandmarks.h"

namespace {

using ar::SkeletonPointName;
using J = SkeletonPointName;
namespace lm = ar::landmark;

// A person standing 2.5 m in front of the camera, a little to its right, in
// camera space (metres, x right, y up, z toward the viewer): the person's
// right side is toward the camera's -x. Landmarks the mapping does not use
// sit at the head (face) or at the hands and feet.
std::array<glm::vec3, ar::kPoseLandmarkCount> Person() {
  std::array<glm::vec3, ar::kPoseLandmarkCount> p{};
  const glm::vec3 hips(0.2f, -0.2f, -2.5f);
  for (auto& v : p) v = hips + glm::vec3(0.0f, 0.75f, 0.05f);  // the face
  p[lm::kLeftEar] = hips + glm::vec3(0.07f, 0.72f, 0.0f);
  p[lm::kRightEar] = hips + glm::vec3(-0.07f, 0.72f, 0.0f);
  p[lm::kLeftShoulder] = hips + glm::vec3(0.19f, 0.50f, 0.0f);
  p[lm::kRightShoulder] = hips + glm::vec3(-0.19f, 0.50f, 0.0f);
  p[lm::kLeftElbow] = hips + glm::vec3(0.24f, 0.22f, 0.0f);
  p[lm::kRightElbow] = hips + glm::vec3(-0.30f, 0.40f, 0.25f);  // the right arm forward, forearm up
  p[lm::kLeftWrist] = hips + glm::vec3(0.26f, -0.03f, 0.02f);
  p[lm::kRightWrist] = hips + glm::vec3(-0.30f, 0.65f, 0.30f);
  for (int i = 17; i <= 22; ++i) p[i] = p[i % 2 ? lm::kLeftWrist : lm::kRightWrist];
  p[lm::kLeftHip] = hips + glm::vec3(0.10f, 0.0f, 0.0f);
  p[lm::kRightHip] = hips + glm::vec3(-0.10f, 0.0f, 0.0f);
  p[lm::kLeftKnee] = hips + glm::vec3(0.11f, -0.45f, 0.02f);
  p[lm::kRightKnee] = hips + glm::vec3(-0.11f, -0.45f, 0.02f);
  p[lm::kLeftAnkle] = hips + glm::vec3(0.11f, -0.85f, 0.0f);
  p[lm::kRightAnkle] = hips + glm::vec3(-0.11f, -0.85f, 0.0f);
  for (int i = 29; i <= 32; ++i) p[i] = p[i % 2 ? lm::kLeftAnkle : lm::kRightAnkle];
  return p;
}

constexpr float kFov = 60.0f;

ar::PinholeCamera Camera() {
  ar::PinholeCamera c;
  c.horizontalFovDeg = kFov;
  c.aspect = 4.0f / 3.0f;
  return c;
}

// What the model reports for those points: image positions 0..1 with y down,
// world positions from the middle of the hips with y down and z away.
ar::PoseFrame FrameOf(const std::array<glm::vec3, ar::kPoseLandmarkCount>& points) {
  ar::PoseFrame f;
  f.person = true;
  f.aspect = 4.0f / 3.0f;
  const glm::vec3 hips = 0.5f * (points[lm::kLeftHip] + points[lm::kRightHip]);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 uv = *Camera().Project(points[i]);
    const glm::vec3 r = points[i] - hips;
    f.landmarks[i] = {true, {(uv.x + 1.0f) / 2.0f, (1.0f - uv.y) / 2.0f}, {r.x, -r.y, -r.z}, 0.9f};
  }
  return f;
}

ar::PoseMapping Mapping() {
  ar::PoseMapping m;
  m.horizontalFovDeg = kFov;
  return m;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(PoseLandmarks, JointsComeInCameraSpaceMetresAtTheRightDepth) {
  const auto points = Person();
  ar::SkeletonMap s;
  ASSERT_TRUE(ar::MapPoseToSkeleton(FrameOf(points), Mapping(), s));
  EXPECT_EQ(s.size(), 15u);
  for (const auto& [joint, sample] : s) {
    EXPECT_TRUE(sample.valid2D) << ar::JointName(joint);
    EXPECT_TRUE(sample.valid3D) << ar::JointName(joint);
  }
  // Direct joints land where the person stands, 2.5 m in front of the camera.
  const struct {
    J joint;
    int landmark;
  } direct[] = {{J::Right_Shoulder, lm::kRightShoulder}, {J::Right_Elbow, lm::kRightElbow},
                {J::Right_Wrist, lm::kRightWrist},       {J::Left_Wrist, lm::kLeftWrist},
                {J::Right_Hip, lm::kRightHip},           {J::Left_Ankle, lm::kLeftAnkle}};
  for (const auto& d : direct) {
    ExpectNear(s.find(d.joint)->coord3D, points[d.landmark], 1e-3f, ar::JointName(d.joint).data());
    const glm::vec2 uv = *Camera().Project(points[d.landmark]);
    ExpectNear(s.find(d.joint)->coord2D, glm::vec3(uv, 0.0f), 1e-4f, ar::JointName(d.joint).data());
  }
  // The person's right is the camera's -x; the raised right wrist is above its elbow.
  EXPECT_LT(s.find(J::Right_Shoulder)->coord3D.x, s.find(J::Left_Shoulder)->coord3D.x);
  EXPECT_GT(s.find(J::Right_Wrist)->coord3D.y, s.find(J::Right_Elbow)->coord3D.y);
  EXPECT_GT(s.find(J::Right_Wrist)->coord2D.y, s.find(J::Right_Elbow)->coord2D.y);
  // Built joints: the neck just above the shoulders' middle, the body centre
  // just above the hips', the head top above the ears.
  const glm::vec3 shoulders = 0.5f * (points[lm::kLeftShoulder] + points[lm::kRightShoulder]);
  const glm::vec3 hips = 0.5f * (points[lm::kLeftHip] + points[lm::kRightHip]);
  const glm::vec3 neck = s.find(J::Neck)->coord3D;
  const glm::vec3 centre = s.find(J::Body_Center)->coord3D;
  EXPECT_NEAR(neck.x, shoulders.x, 1e-3f);
  EXPECT_GT(neck.y, shoulders.y + 0.03f);
  EXPECT_LT(neck.y, shoulders.y + 0.09f);
  EXPECT_NEAR(centre.x, hips.x, 1e-3f);
  EXPECT_GT(centre.y, hips.y + 0.01f);
  EXPECT_LT(centre.y, hips.y + 0.05f);
  EXPECT_GT(s.find(J::Head_Top)->coord3D.y, points[lm::kLeftEar].y + 0.1f);
}

// Bad landmarks never become valid joints, and never stop the other joints.
TEST(PoseLandmarks, MissingHiddenAndBrokenLandmarks) {
  struct Case {
    const char* name;
    void (*spoil)(ar::PoseFrame&);
    J joint;
    bool present, valid;
  };
  const Case cases[] = {
      {"a hidden wrist is reported, not valid", [](ar::PoseFrame& f) { f.landmarks[lm::kRightWrist].visibility = 0.2f; },
       J::Right_Wrist, true, false},
      {"a missing wrist is absent", [](ar::PoseFrame& f) { f.landmarks[lm::kRightWrist].present = false; },
       J::Right_Wrist, false, false},
      {"a missing ear takes the head top", [](ar::PoseFrame& f) { f.landmarks[lm::kLeftEar].present = false; },
       J::Head_Top, false, false},
      {"a hidden hip makes the body centre not valid", [](ar::PoseFrame& f) { f.landmarks[lm::kLeftHip].visibility = 0.1f; },
       J::Body_Center, true, false},
      {"a NaN elbow is absent", [](ar::PoseFrame& f) { f.landmarks[lm::kRightElbow].world.z = std::numeric_limits<float>::quiet_NaN(); },
       J::Right_Elbow, false, false},
      {"an infinite visibility is not a joint", [](ar::PoseFrame& f) { f.landmarks[lm::kRightKnee].visibility = std::numeric_limits<float>::infinity(); },
       J::Right_Knee, false, false},
      {"an elbow off the picture is not 2D-valid", [](ar::PoseFrame& f) { f.landmarks[lm::kRightElbow].image.x = -0.2f; },
       J::Right_Elbow, true, false},
  };
  for (const Case& c : cases) {
    ar::PoseFrame f = FrameOf(Person());
    c.spoil(f);
    ar::SkeletonMap s;
    ASSERT_TRUE(ar::MapPoseToSkeleton(f, Mapping(), s)) << c.name;
    const ar::JointSample* j = s.find(c.joint);
    EXPECT_EQ(j != nullptr, c.present) << c.name;
    if (j) {
      EXPECT_EQ(j->valid2D, c.valid) << c.name;
      EXPECT_TRUE(std::isfinite(j->coord3D.x) && std::isfinite(j->coord2D.x)) << c.name;
    }
    // The shoulders stay good whatever happened elsewhere.
    EXPECT_TRUE(s.find(J::Left_Shoulder)->valid3D) << c.name;
  }
}

TEST(PoseLandmarks, NobodyOrNoPlaceGivesNoValid3DJoints) {
  ar::SkeletonMap s;
  ar::PoseFrame nobody = FrameOf(Person());
  nobody.person = false;
  EXPECT_FALSE(ar::MapPoseToSkeleton(nobody, Mapping(), s));
  EXPECT_TRUE(s.empty());

  // Two visible landmarks cannot place the body: 2D joints only.
  ar::PoseFrame few = FrameOf(Person());
  for (auto& l : few.landmarks) l.visibility = 0.1f;
  few.landmarks[lm::kRightWrist].visibility = 0.9f;
  few.landmarks[lm::kRightElbow].visibility = 0.9f;
  glm::vec3 hips;
  EXPECT_FALSE(ar::PlacePose(few, Mapping(), hips));
  ASSERT_TRUE(ar::MapPoseToSkeleton(few, Mapping(), s));
  EXPECT_TRUE(s.find(J::Right_Wrist)->valid2D);
  for (const auto& [joint, sample] : s) EXPECT_FALSE(sample.valid3D) << ar::JointName(joint);

  // World landmarks that would put the person behind the camera or absurdly far are not believed.
  ar::PoseFrame far = FrameOf(Person());
  for (auto& l : far.landmarks) l.world *= 0.01f;  // a tiny body: it would have to stand 250 m away
  EXPECT_FALSE(ar::PlacePose(far, Mapping(), hips));
}

}  // namespace
