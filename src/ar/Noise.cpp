#include "ar/Noise.h"

#include <cmath>

namespace ar {

uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, never 1.
float Random::Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float Random::Gaussian() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  // Box-Muller; 1 - u keeps the logarithm's argument above 0.
  const float u = 1.0f - Uniform();
  const float v = Uniform();
  const float r = std::sqrt(-2.0f * std::log(u));
  const float a = 6.2831853f * v;
  spare_ = r * std::sin(a);
  hasSpare_ = true;
  return r * std::cos(a);
}

float Drift::Step(Random& rng, float dt) {
  if (sigma_ <= 0.0f) return value_ = 0.0f;
  if (!started_) {
    started_ = true;
    return value_ = sigma_ * rng.Gaussian();
  }
  if (dt <= 0.0f) return value_;
  // A run steps by one frame time: the factors are worked out once for it.
  if (dt != stepDt_) {
    stepDt_ = dt;
    keep_ = std::exp(-dt / tau_);
    spread_ = sigma_ * std::sqrt(1.0f - keep_ * keep_);
  }
  value_ = keep_ * value_ + spread_ * rng.Gaussian();
  return value_;
}

}  // namespace ar
