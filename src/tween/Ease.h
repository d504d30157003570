#pragma once
// Easing curves: progress (0 at the start, 1 at the end) for a fraction t
// (0..1) of a tween's duration. The standard curves of tweening libraries:
//   Linear      t
//   OutQuad     1 - (1 - t)^2: fast start, gentle stop (the default)
//   OutBack     overshoots the end by about 10% and settles back
//   OutElastic  overshoots and rings around the end, decaying (period 0.3)

#include <cstdint>

namespace tween {

enum class Ease : std::int32_t { Linear = 0, OutQuad = 1, OutBack = 2, OutElastic = 3 };

inline constexpr Ease kDefaultEase = Ease::OutQuad;  // tweens that name no ease

// t is limited to 0..1; Evaluate(e, 0) is 0 and Evaluate(e, 1) is 1 for every ease.
float Evaluate(Ease ease, float t);

}  // namespace tween
