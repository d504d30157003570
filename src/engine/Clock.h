#pragma once
// Clocks. Game time is advanced by the world's frame step with the delta it is
// given; real time since start-up comes from a Clock the world is handed: a
// steady clock in the app, a manual one in tests.

#include <chrono>
#include <cstdint>

namespace engine {

// Game time of the current frame, read by behaviours.
struct GameTime {
  float deltaTime = 0.0f;       // seconds of game time this frame, scaled; always > 0 in a frame
  float unscaledDeltaTime = 0;  // seconds this frame before scaling
  double time = 0.0;            // seconds of game time since start-up
  float timeScale = 1.0f;       // factor from frame delta to game delta
  std::uint64_t frameCount = 0; // frames stepped so far (the current frame's number)
};

// Real (unscaled) time since start-up, in seconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Seconds() const = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that only moves when told: tests step it exactly.
class ManualClock final : public Clock {
 public:
  double Seconds() const override { return seconds_; }
  void Set(double seconds) { seconds_ = seconds; }
  void Advance(double seconds) { seconds_ += seconds; }

 private:
  double seconds_ = 0.0;
};

}  // namespace engine
