#pragma once

#include <cstdint>
#include <vector>

#include "ar/BodyAction.h"
#include "ar/SkeletonMap.h"
#include "ar/TrackedBody.h"

namespace ar {

// One person as a source sees them in one frame.
struct BodyObservation {
  uint64_t person = 0;  // the source's key of this person, the same every frame while they stay listed
  EngineTrackingState state = EngineTrackingState::Tracking;  // Tracking, or Paused while lost
  SkeletonMap skeleton;             // joints reported this frame
  int32_t action = kBodyActionNone; // body-action code
};

// Where the tracker's bodies come from: nobody, a recording, synthetic
// performers, or a test's hand-made frames. The tracker asks once per frame.
class BodySource {
 public:
  virtual ~BodySource() = default;

  // Appends the people listed at time `now` (seconds of the caller's clock,
  // never decreasing) to `out`, which the caller has emptied. Steady-state
  // calls must not allocate: `out` keeps its capacity between frames.
  virtual void Sample(double now, std::vector<BodyObservation>& out) = 0;
};

// Nobody in view.
class NoneSource final : public BodySource {
 public:
  void Sample(double, std::vector<BodyObservation>&) override {}
};

}  // namespace ar
