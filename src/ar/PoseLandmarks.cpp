#include "ar/PoseLandmarks.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace ar {
namespace {

using J = SkeletonPointName;
namespace lm = landmark;

// A joint as an affine mix of landmarks (weights sum to 1), so the same mix
// works on image and on world coordinates.
struct Part {
  int landmark;
  float weight;
};
struct Recipe {
  J joint;
  std::array<Part, 4> parts;
  int count;
};

// Neck: a little above the middle of the shoulders, along the torso; body
// centre: a little above the middle of the hips; head top: above the ears by
// two thirds of their height over the shoulders. The fractions are those of
// an adult's proportions (the synthetic performer's body shape).
constexpr std::array<Recipe, kJointCount> kRecipes{{
    {J::Head_Top, {{{lm::kLeftEar, 0.81f}, {lm::kRightEar, 0.81f}, {lm::kLeftShoulder, -0.31f}, {lm::kRightShoulder, -0.31f}}}, 4},
    {J::Neck, {{{lm::kLeftShoulder, 0.557f}, {lm::kRightShoulder, 0.557f}, {lm::kLeftHip, -0.057f}, {lm::kRightHip, -0.057f}}}, 4},
    {J::Right_Shoulder, {{{lm::kRightShoulder, 1.0f}}}, 1},
    {J::Right_Elbow, {{{lm::kRightElbow, 1.0f}}}, 1},
    {J::Right_Wrist, {{{lm::kRightWrist, 1.0f}}}, 1},
    {J::Left_Shoulder, {{{lm::kLeftShoulder, 1.0f}}}, 1},
    {J::Left_Elbow, {{{lm::kLeftElbow, 1.0f}}}, 1},
    {J::Left_Wrist, {{{lm::kLeftWrist, 1.0f}}}, 1},
    {J::Right_Hip, {{{lm::kRightHip, 1.0f}}}, 1},
    {J::Right_Knee, {{{lm::kRightKnee, 1.0f}}}, 1},
    {J::Right_Ankle, {{{lm::kRightAnkle, 1.0f}}}, 1},
    {J::Left_Hip, {{{lm::kLeftHip, 1.0f}}}, 1},
    {J::Left_Knee, {{{lm::kLeftKnee, 1.0f}}}, 1},
    {J::Left_Ankle, {{{lm::kLeftAnkle, 1.0f}}}, 1},
    {J::Body_Center, {{{lm::kLeftHip, 0.4675f}, {lm::kRightHip, 0.4675f}, {lm::kLeftShoulder, 0.0325f}, {lm::kRightShoulder, 0.0325f}}}, 4},
}};

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The image position in the tracker's 2D convention: -1..1, y up.
glm::vec2 ImageCoord(glm::vec2 image) { return {2.0f * image.x - 1.0f, 1.0f - 2.0f * image.y}; }

// World landmark axes (y down, z away) turned into camera space (y up, z toward the viewer).
glm::vec3 CameraAxes(glm::vec3 world) { return {world.x, -world.y, -world.z}; }

PinholeCamera CameraOf(const PoseFrame& frame, const PoseMapping& mapping) {
  PinholeCamera camera;
  camera.horizontalFovDeg = mapping.horizontalFovDeg;
  camera.aspect = frame.aspect;
  return camera;
}

}  // namespace

bool PlacePose(const PoseFrame& frame, const PoseMapping& mapping, glm::vec3& hips) {
  if (!frame.person || !(frame.aspect > 0.1f && frame.aspect < 10.0f)) return false;
  const PinholeCamera camera = CameraOf(frame, mapping);
  const float tw = camera.TanHalfWidth();
  const float th = camera.TanHalfHeight();
  // Least squares over the visible landmarks: with hips offset T, the point
  // c + T must lie on the ray through its image position (u, v):
  //   Tx + u*tw*Tz = -c.x - u*tw*c.z   and   Ty + v*th*Tz = -c.y - v*th*c.z.
  glm::dmat3 normal(0.0);
  glm::dvec3 rhs(0.0);
  int used = 0;
  for (const PoseLandmark& l : frame.landmarks) {
    if (!l.present || !(l.visibility >= mapping.minVisibility) || !Finite(l.image) || !Finite(l.world)) continue;
    const glm::vec2 uv = ImageCoord(l.image);
    const glm::vec3 c = CameraAxes(l.world);
    const double w = std::min(l.visibility, 1.0f);
    const glm::dvec3 rowX(1.0, 0.0, uv.x * tw);
    const glm::dvec3 rowY(0.0, 1.0, uv.y * th);
    const double bx = -c.x - uv.x * tw * c.z;
    const double by = -c.y - uv.y * th * c.z;
    normal += w * glm::outerProduct(rowX, rowX) + w * glm::outerProduct(rowY, rowY);
    rhs += w * (rowX * bx + rowY * by);
    ++used;
  }
  if (used < 3 || std::abs(glm::determinant(normal)) < 1e-9) return false;
  const glm::dvec3 t = glm::inverse(normal) * rhs;
  const double depth = -t.z;
  if (!std::isfinite(t.x) || !std::isfinite(t.y) || !(depth >= mapping.nearest && depth <= mapping.farthest))
    return false;
  hips = glm::vec3(t);
  return true;
}

bool MapPoseToSkeleton(const PoseFrame& frame, const PoseMapping& mapping, SkeletonMap& out) {
  out.clear();
  if (!frame.person) return false;
  glm::vec3 hips(0.0f);
  const bool placed = PlacePose(frame, mapping, hips);
  for (const Recipe& r : kRecipes) {
    glm::vec2 image(0.0f);
    glm::vec3 world(0.0f);
    float visibility = 1.0f;
    bool present = true;
    for (int i = 0; i < r.count; ++i) {
      const PoseLandmark& l = frame.landmarks[static_cast<std::size_t>(r.parts[i].landmark)];
      present = present && l.present && std::isfinite(l.visibility);
      image += r.parts[i].weight * l.image;
      world += r.parts[i].weight * l.world;
      visibility = std::min(visibility, l.visibility);
    }
    if (!present || !Finite(image) || !Finite(world) || !std::isfinite(visibility)) continue;
    const bool visible = visibility >= mapping.minVisibility;
    JointSample s;
    s.coord2D = glm::vec3(ImageCoord(image), 0.0f);
    s.valid2D = visible && std::abs(s.coord2D.x) <= 1.0f && std::abs(s.coord2D.y) <= 1.0f;
    s.coord3D = CameraAxes(world) + hips;
    s.valid3D = visible && placed;
    s.confidence = std::clamp(visibility, 0.0f, 1.0f);
    out.set(r.joint, s);
  }
  return true;
}

}  // namespace ar
