#pragma once
// The newest frame of body landmarks that the page's pose model found, as
// the browser hands them to the game. This is the transport only: the
// mapping of landmarks to the fifteen joints is the desktop live source's,
// which takes frames from here the way it takes the webcam's.

#include <array>
#include <cstdint>

namespace app {

// The pose model's 33 landmarks, seven numbers each: image x and y (0..1,
// y down), world x, y, z (metres from the middle of the hips) and visibility
// (0..1), then presence (1 or 0).
inline constexpr int kPoseLandmarks = 33;
inline constexpr int kPoseValuesPerLandmark = 7;
inline constexpr int kPoseValues = kPoseLandmarks * kPoseValuesPerLandmark;

struct PoseInboxFrame {
  std::uint64_t number = 0;  // counted by the inbox, from 1
  bool person = false;       // the model found a person
  float aspect = 4.0f / 3.0f;  // camera image width / height
  double capturedAtMs = 0.0;   // the page's clock when the camera took it
  std::array<float, kPoseValues> values{};
};

class PoseInbox {
 public:
  // Takes one frame; `values` holds count numbers (kPoseValues for a person,
  // 0 for nobody). A frame of another size, or with a number that is not
  // finite, is refused whole: false.
  bool Post(const float* values, int count, float aspect, double capturedAtMs);
  const PoseInboxFrame& Latest() const { return latest_; }
  std::uint64_t Refused() const { return refused_; }

  static PoseInbox& Instance();

 private:
  PoseInboxFrame latest_;
  std::uint64_t refused_ = 0;
};

}  // namespace app
