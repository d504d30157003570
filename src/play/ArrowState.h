#pragma once
// State of one dart (stored as a 32-bit integer).

#include <cstdint>

enum class ArrowState : std::int32_t {
  Spawn = 0,      // made, not yet fired: takes the thrower's colour
  Fly = 1,        // on its arc towards the target
  Stationay = 2,  // landed
};
