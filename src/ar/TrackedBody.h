#pragma once

#include <cstdint>

namespace ar {

// Handle of one person the tracker follows. It keeps its value from frame to
// frame while the tracker follows that person; a person who leaves the view
// and comes back gets a new handle. Id 0 is never handed out.
struct TrackedBody {
  uint32_t id = 0;  // 1, 2, ... in order of first sight; 0 is no body
  friend constexpr bool operator==(TrackedBody, TrackedBody) = default;
};

// How well the tracker follows a body this frame. Only Tracking is good data.
enum class EngineTrackingState : int32_t {
  Tracking = 0,
  Paused = 1,   // lost for the moment (out of view, or the session is paused)
  Stopped = 2,  // not followed at all (unknown handle, no session)
};

}  // namespace ar
