#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ar {

// The phone's camera as a pinhole at the camera-space origin looking along -z.
// Projects camera-space points to image coordinates: -1..1 across the image on
// both axes, y up, x toward the image's right (which the game's screen shows
// mirrored).
struct PinholeCamera {
  float horizontalFovDeg = 70.0f;  // degrees across the image's width (a phone's main camera, landscape)
  float aspect = 4.0f / 3.0f;      // image width / height
  float nearZ = 0.1f;              // metres: points nearer than this are not imaged

  // Image coordinates of a point; empty when it lies behind or too near the camera.
  std::optional<glm::vec2> Project(glm::vec3 point) const;
  // The same with TanHalfWidth() worked out once by the caller (a frame projects fifteen joints).
  std::optional<glm::vec2> Project(glm::vec3 point, float tanHalfWidth) const;
  // The point at image coordinates `image` and `depth` metres in front of the camera.
  glm::vec3 Unproject(glm::vec2 image, float depth) const;
  // True when the point is in front of the camera and inside the image.
  bool Sees(glm::vec3 point) const;
  // The same for a point already projected: Sees(p) is InImage(Project(p)).
  static bool InImage(const std::optional<glm::vec2>& image);

  float TanHalfWidth() const;   // tan of half the horizontal field of view
  float TanHalfHeight() const;  // tan of half the vertical field of view
};

}  // namespace ar
