#pragma once

namespace ar {

// The minimum-jerk profile of a point-to-point human movement: position
// 0..1 over normalised time 0..1, with zero speed and acceleration at both
// ends (a bell-shaped speed curve peaking at 1.875 at mid-time).
constexpr float MinimumJerk(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t * t * t * (10.0f + t * (-15.0f + 6.0f * t));
}

// d/dt of MinimumJerk over normalised time.
constexpr float MinimumJerkSpeed(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  return 30.0f * t * t * (1.0f - t) * (1.0f - t);
}

}  // namespace ar
