#pragma once
// The engine's one random generator. Seedable so that tests and recorded
// sessions repeat exactly. The engine is the standard mt19937, whose output
// every library defines alike; the ranges are drawn by our own code, since
// the standard distributions differ between libraries, so a seed plays the
// same match on the desktop and in the browser.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}

  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  // Uniform float in [min, max]: both ends may occur.
  float Range(float min, float max);
  // Uniform integer in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // Uniform integer in [0, span] (inclusive), without bias: rejection of the
  // generator's top values that would favour the low results.
  std::uint32_t Below(std::uint32_t span);

 private:
  std::mt19937 gen_;
};

}  // namespace engine
