#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ar/PinholeCamera.h"
#include "ar/SkeletonMap.h"

namespace ar {

// The camera pose model's 33 body landmarks, by index: face 0-10, arms and
// hands 11-22, legs and feet 23-32. "Left" and "right" are the person's own.
namespace landmark {
inline constexpr int kNose = 0;
inline constexpr int kLeftEar = 7;
inline constexpr int kRightEar = 8;
inline constexpr int kLeftShoulder = 11;
inline constexpr int kRightShoulder = 12;
inline constexpr int kLeftElbow = 13;
inline constexpr int kRightElbow = 14;
inline constexpr int kLeftWrist = 15;
inline constexpr int kRightWrist = 16;
inline constexpr int kLeftHip = 23;
inline constexpr int kRightHip = 24;
inline constexpr int kLeftKnee = 25;
inline constexpr int kRightKnee = 26;
inline constexpr int kLeftAnkle = 27;
inline constexpr int kRightAnkle = 28;
}  // namespace landmark

inline constexpr int kPoseLandmarkCount = 33;

// One landmark as the pose model gives it.
struct PoseLandmark {
  bool present = false;    // the frame holds this landmark (false: it was missing or not a finite number)
  glm::vec2 image{0.0f};   // 0..1 across the camera image, x to the image's right, y DOWN
  glm::vec3 world{0.0f};   // metres from the middle of the hips, x to the image's right, y down, z away from the camera
  float visibility = 0.0f; // 0..1, how sure the model is that the landmark is in view
};

// One camera frame's result: the person in view, or nobody.
struct PoseFrame {
  uint64_t number = 0;     // the camera frame's number, counted by whoever sends it
  bool person = false;     // the model found a person
  float aspect = 4.0f / 3.0f;  // camera image width / height
  std::array<PoseLandmark, kPoseLandmarkCount> landmarks{};
};

// How landmarks become the tracker's joints.
struct PoseMapping {
  float minVisibility = 0.5f;     // a joint is valid when all its landmarks are at least this visible
  float horizontalFovDeg = 60.0f; // degrees across the webcam picture (a typical desktop webcam)
  float nearest = 0.3f;           // metres: a person placed nearer than this is not believed
  float farthest = 15.0f;         // metres: nor farther than this
};

// Maps one frame of landmarks to the fifteen joints, into `out` (emptied
// first). 2D coordinates come from the image landmarks (-1..1, y up, x to
// the image's right); 3D coordinates are the world landmarks turned into
// camera space (x right, y up, z toward the viewer) and placed at the depth
// where they best cover their image positions through a pinhole of the
// mapping's field of view. Neck, body centre and head top are built from
// their neighbours (shoulders, hips, ears). A joint is absent when one of its
// landmarks is absent; it is reported but not valid when one of them is not
// visible enough (2D also needs it inside the image; 3D needs a depth).
// Returns false, leaving `out` empty, when the frame shows nobody.
// Pure and transport-free: every build that gets landmarks uses it.
bool MapPoseToSkeleton(const PoseFrame& frame, const PoseMapping& mapping, SkeletonMap& out);

// The camera-space offset of the middle of the hips (the world landmarks'
// origin) that best puts the world landmarks at their image positions;
// false when too few landmarks are visible or the depth is not believable.
bool PlacePose(const PoseFrame& frame, const PoseMapping& mapping, glm::vec3& hips);

}  // namespace ar
