#pragma once
// Where the game runs, fixed for the life of the process.

#include <cstdint>

enum class DartPlatform : std::int32_t {
  PC = 0,
  AR = 1,  // a phone with body tracking: the input controller polls the tracker
  Mobile = 2,
};

struct DartGameConfig {
  static inline DartPlatform Platform = DartPlatform::AR;  // default AR; the game never changes it
};
