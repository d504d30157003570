#include "engine/Random.h"

namespace engine {

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  // Draw an integer on a closed grid so that both ends are reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t k = Below(kSteps);
  const float t = static_cast<float>(k) / static_cast<float>(kSteps);
  return min + (max - min) * t;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min - 1);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

std::uint32_t Random::Below(std::uint32_t span) {
  if (span == 0xffffffffu) return static_cast<std::uint32_t>(gen_());
  const std::uint64_t count = std::uint64_t{span} + 1;
  // The largest multiple of count that fits the generator's 2^32 values.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / count * count;
  for (;;) {
    const std::uint64_t x = gen_();
    if (x < limit) return static_cast<std::uint32_t>(x % count);
  }
}

}  // namespace engine
