/*
 * Turns a fraction of a tween's time into progress, settling both ends first so that the curves
 * only see values strictly between 0 and 1.
 */
#include "tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  // At 1 the OutElastic formula would give about 1.0005, not the exact target.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;  // the classic 10% overshoot
      constexpr float c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutElastic: {
      constexpr float c4 = 2.0f * std::numbers::pi_v<float> / 3.0f;  // period 0.3 of the duration
      return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
  }
  return t;
}

}  // namespace tween
