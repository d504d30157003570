/*
 * Rotation and angle helpers that stay defined for degenerate input: near-zero vectors are caught
 * before any division, and cosines are limited before acos or asin. EulerDegrees and
 * ToEulerDegrees must keep the same axis order to remain inverses.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kSmall = 0.00001f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

quat LookRotation(vec3 forward, vec3 up) {
  const float len = glm::length(forward);
  // Written as a negation so that a NaN length also gives the identity.
  if (!(len > kSmall)) return Identity();
  const vec3 f = forward / len;
  vec3 r = glm::cross(up, f);
  // Of the two substitute axes, x is used unless forward lies mostly along it, so the new cross
  // product can't vanish.
  if (glm::length(r) <= kSmall) {
    // Forward is parallel to up: pick any right axis perpendicular to it.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kUp, f);
  }
  // The cross product is shorter than 1 unless up is a unit vector at right angles to forward.
  // Once r has unit length, u has it too.
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

quat EulerDegrees(vec3 degrees) {
  const vec3 rad = glm::radians(degrees);
  const quat qx = glm::angleAxis(rad.x, kRight);
  const quat qy = glm::angleAxis(rad.y, kUp);
  const quat qz = glm::angleAxis(rad.z, kForward);
  return qy * qx * qz;
}

vec3 ToEulerDegrees(const quat& q) {
  // Inverse of EulerDegrees (y * x * z order).
  const glm::mat3 m = glm::mat3_cast(q);
  // GLM indexes the column first, so this is the y of the forward axis, which is -sin(x). Rounding
  // can take it just past 1, where asin would give NaN, hence the clamp.
  const float sx = -m[2][1];
  const float x = std::asin(std::clamp(sx, -1.0f, 1.0f));
  float y = 0.0f, z = 0.0f;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and can't be
    // told apart. Roll stays 0 and yaw takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
  return {wrap(x * kRadToDeg), wrap(y * kRadToDeg), wrap(z * kRadToDeg)};
}

vec3 SafeNormalize(vec3 v) {
  const float len = glm::length(v);
  return len > kSmall ? v / len : vec3(0.0f);
}

float Angle(vec3 a, vec3 b) {
  const float d = std::clamp(glm::dot(SafeNormalize(a), SafeNormalize(b)), -1.0f, 1.0f);
  return std::acos(d) * kRadToDeg;
}

double AngleDouble(glm::dvec3 a, glm::dvec3 b) {
  // Has its own normalising step because SafeNormalize would round to single precision; the length
  // limit is the same.
  auto norm = [](glm::dvec3 v) {
    const double len = glm::length(v);
    return len > 0.00001 ? v / len : glm::dvec3(0.0);
  };
  const double d = std::clamp(glm::dot(norm(a), norm(b)), -1.0, 1.0);
  return std::acos(d) * 57.29577951308232;
}

quat Slerp(const quat& a, const quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

}  // namespace engine
