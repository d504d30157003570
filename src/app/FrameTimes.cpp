/*
 * Works out nearest-rank percentiles from a sorted copy of the recorded seconds and formats them
 * in milliseconds.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

double FrameTimes::Percentile(double q) const {
  if (seconds_.empty()) return 0.0;
  std::vector<double> sorted = seconds_;
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
  // Ranks count from 1: five frames at q 0.5 give 2.5, rounded up to 3, so index 2. At q 0 the
  // rank is raised to 1, or the subtraction would wrap.
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimes::Summary() const {
  const double median = Median();
  char line[160];
  std::snprintf(line, sizeof line, "frames: %zu, frame time median %.2f ms, 99th percentile %.2f ms (%.1f fps at the median)",
                count(), median * 1000.0, Percentile(0.99) * 1000.0, median > 0.0 ? 1.0 / median : 0.0);
  return line;
}

}  // namespace app
