/*
 * Converts between camera-space points and image coordinates by scaling with depth and the
 * tangents of the half fields of view; Unproject reverses Project.
 */
#include "ar/PinholeCamera.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace ar {

float PinholeCamera::TanHalfWidth() const { return std::tan(glm::radians(horizontalFovDeg) * 0.5f); }

// With the default 70 degrees and 4:3, 0.700 across gives 0.525 up.
float PinholeCamera::TanHalfHeight() const { return TanHalfWidth() / aspect; }

std::optional<glm::vec2> PinholeCamera::Project(glm::vec3 p) const {
  const float depth = -p.z;
  // The negated comparison also rejects a NaN depth.
  if (!(depth >= nearZ) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  return glm::vec2(p.x / (depth * TanHalfWidth()), p.y / (depth * TanHalfHeight()));
}

glm::vec3 PinholeCamera::Unproject(glm::vec2 image, float depth) const {
  return {image.x * depth * TanHalfWidth(), image.y * depth * TanHalfHeight(), -depth};
}

bool PinholeCamera::Sees(glm::vec3 p) const {
  const auto image = Project(p);
  return image && std::abs(image->x) <= 1.0f && std::abs(image->y) <= 1.0f;
}

}  // namespace ar
