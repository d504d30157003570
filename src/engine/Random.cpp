#include "engine/Random.h"

namespace engine {

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // Draw an integer on a closed grid so that both ends are reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(gen_);
  const float t = static_cast<float>(k) / static_cast<float>(kSteps);
  return min + (max - min) * t;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
}

}  // namespace engine
