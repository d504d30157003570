#pragma once
// Frame times of a run, for the --stats figure printed at exit.

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
 public:
  FrameTimes() { seconds_.reserve(1 << 16); }

  void Add(double seconds) { seconds_.push_back(seconds); }
  std::size_t count() const { return seconds_.size(); }
  // The frame time below which a fraction q (0..1) of the frames fall
  // (nearest rank); 0 with no frames.
  double Percentile(double q) const;
  double Median() const { return Percentile(0.5); }
  // "frames: 600, frame time median 4.12 ms, 99th percentile 6.80 ms (242.7 fps at the median)"
  std::string Summary() const;

 private:
  std::vector<double> seconds_;
};

}  // namespace app
