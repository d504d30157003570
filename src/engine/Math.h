#pragma once
// Math on GLM in single precision. World axes: x right, y up, z forward
// (left-handed, as phone engines use): a look rotation maps local +z to the
// forward direction, a camera looks along its local +z, and screen x and y
// follow its local x and y.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr vec3 kRight{1.0f, 0.0f, 0.0f};

struct Ray {
  vec3 origin{0.0f};
  vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
};

inline quat Identity() { return quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation whose forward (+z) is `forward` and whose up lies on the side of
// `up`. A zero forward gives the identity; forward parallel to up keeps the
// rotation's up as close to `up` as it can.
quat LookRotation(vec3 forward, vec3 up = kUp);

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
quat EulerDegrees(vec3 degrees);
vec3 ToEulerDegrees(const quat& q);

// Angle in degrees (0..180) between two directions. A vector of length
// 0.00001 or less counts as the zero vector, whose angle to anything is 90.
float Angle(vec3 a, vec3 b);

// The same in double precision, for rules that must be computed that way.
double AngleDouble(glm::dvec3 a, glm::dvec3 b);

// Normalised copy; vectors of length 0.00001 or less become zero.
vec3 SafeNormalize(vec3 v);

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Linear interpolation with t clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline vec3 Lerp(vec3 a, vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline vec2 Lerp(vec2 a, vec2 b, float t) { return a + (b - a) * Clamp01(t); }
// Spherical interpolation with t clamped to 0..1.
quat Slerp(const quat& a, const quat& b, float t);

// True when every component is finite.
inline bool IsFinite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace engine
