#pragma once
// Which coordinates of a joint body input copies into its joint arrays.

#include <cstdint>
#include <string_view>

enum class EARSessionType : std::int32_t {
  eNone = 0,  // nothing is copied
  e2D = 1,    // image coordinates, z set to 3.0
  e3D = 2,    // camera-space metres (the default)
};

constexpr std::string_view ToString(EARSessionType type) {
  switch (type) {
    case EARSessionType::eNone: return "eNone";
    case EARSessionType::e2D: return "e2D";
    case EARSessionType::e3D: return "e3D";
  }
  return "?";
}
