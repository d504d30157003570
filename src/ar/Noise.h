#pragma once

#include <cstdint>

namespace ar {

// A small seeded generator (splitmix64) whose numbers are the same on every
// platform and standard library, so a seeded performer repeats exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}
  uint64_t Next();
  float Uniform();   // [0, 1)
  float Gaussian();  // mean 0, standard deviation 1

 private:
  uint64_t state_;
  float spare_ = 0.0f;
  bool hasSpare_ = false;
};

// Slowly wandering noise: a first-order autoregressive process with a given
// spread and correlation time, advanced by arbitrary time steps.
class Drift {
 public:
  Drift(float sigma = 0.0f, float tau = 1.0f) : sigma_(sigma), tau_(tau) {}  // metres, seconds
  // Advances by dt seconds; the first call draws from the stationary spread.
  float Step(Random& rng, float dt);
  float Value() const { return value_; }

 private:
  float sigma_;
  float tau_;
  float value_ = 0.0f;
  bool started_ = false;
  float stepDt_ = 0.0f;  // the time step the two factors below are for (0: none yet)
  float keep_ = 0.0f;    // exp(-dt / tau): how much of the value stays
  float spread_ = 0.0f;  // sigma * sqrt(1 - keep^2): the new draw's share
};

}  // namespace ar
