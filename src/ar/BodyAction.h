#pragma once

#include <cstdint>

#include "ar/SkeletonMap.h"

namespace ar {

// Body-action codes the tracker reports for a body.
inline constexpr int32_t kBodyActionNone = 0;   // no recognised posture
inline constexpr int32_t kBodyActionPause = 4;  // the pause posture: both hands on the hips

// The action code that a skeleton's 3D joints show. The pause posture needs
// both wrists, elbows, hips and shoulders 3D-valid; each wrist within 0.2 m of
// its hip joint and its elbow at least 8 cm outward of and above the wrist.
int32_t ClassifyBodyAction(const SkeletonMap& skeleton);

}  // namespace ar
