/*
 * Converts between camera-space points and -1..1 image coordinates by dividing or multiplying by
 * depth times the half-view tangents, both derived from TanHalfWidth() so the two directions
 * agree.
 */
#include "ar/PinholeCamera.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace ar {

float PinholeCamera::TanHalfWidth() const { return std::tan(glm::radians(horizontalFovDeg) * 0.5f); }

float PinholeCamera::TanHalfHeight() const { return TanHalfWidth() / aspect; }

std::optional<glm::vec2> PinholeCamera::Project(glm::vec3 p) const { return Project(p, TanHalfWidth()); }

std::optional<glm::vec2> PinholeCamera::Project(glm::vec3 p, float tanWidth) const {
  const float depth = -p.z;
  // Negated so that a NaN depth is rejected too; `depth < nearZ` would let it through.
  if (!(depth >= nearZ) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  // TanHalfHeight() is the width's tangent over the aspect: one tangent, not two.
  return glm::vec2(p.x / (depth * tanWidth), p.y / (depth * (tanWidth / aspect)));
}

glm::vec3 PinholeCamera::Unproject(glm::vec2 image, float depth) const {
  // With the default 70 degrees and 4:3, image (1, 1) at depth 2 gives about (1.40, 1.05, -2).
  return {image.x * depth * TanHalfWidth(), image.y * depth * TanHalfHeight(), -depth};
}

bool PinholeCamera::Sees(glm::vec3 p) const { return InImage(Project(p)); }

bool PinholeCamera::InImage(const std::optional<glm::vec2>& image) {
  // An empty projection counts as outside; the edges, exactly -1 or 1, count as inside.
  return image && std::abs(image->x) <= 1.0f && std::abs(image->y) <= 1.0f;
}

}  // namespace ar
