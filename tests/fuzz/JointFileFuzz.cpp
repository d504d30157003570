// Fuzz target of the recorded joint file reader: any text loads some frames
// (or none) and stops cleanly; every frame read holds finite numbers, and
// playing it through the tracker stays within its frames.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "ar/JointFile.h"
#include "ar/RecordedSource.h"
#include "ar/Tracker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ar::JointFileParse parsed = ar::ParseJointFile(text);
  for (const ar::JointFrame& frame : parsed.frames)
    for (const auto& p : frame)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  if (parsed.error.empty() != (parsed.stoppedAtLine == 0)) std::abort();

  ar::Tracker tracker(std::make_unique<ar::RecordedSource>(text));
  tracker.Start();
  std::vector<ar::TrackedBody> bodies;
  ar::SkeletonMap skeleton;
  for (std::size_t i = 0; i <= parsed.frames.size() && i < 64; ++i) {
    tracker.Update(static_cast<double>(i) / 60.0);
    tracker.GetBodies(bodies);
    for (ar::TrackedBody b : bodies) tracker.GetSkeleton(b, skeleton);
  }
  return 0;
}
