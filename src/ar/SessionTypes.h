#pragma once

#include <cstdint>

namespace ar {

// Body-tracking configuration of the session.
enum class SessionConfig : int32_t {
  Body2D = 1,  // image coordinates are what the game reads
  Body3D = 2,  // camera-space coordinates are what the game reads
};

// Life of the AR session.
enum class SessionState : int32_t {
  NotCreated = 0,  // before the first create or resume
  Created = 1,     // created, not yet resumed: no bodies
  Running = 2,     // a tracking frame is taken at every update
  Paused = 3,      // bodies stay listed with their last data, reported as Paused
  Stopped = 4,     // no bodies; resume creates the session again
};

// Size of the screen the camera picture is shown on, in pixels.
struct DisplayGeometry {
  int width = 0;   // pixels, 0 until set
  int height = 0;  // pixels, 0 until set
  friend constexpr bool operator==(DisplayGeometry, DisplayGeometry) = default;
};

}  // namespace ar
