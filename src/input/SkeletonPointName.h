#pragma once
// The fifteen joints in tracking order (Head_Top 0 .. Body_Center 14), as the
// body tracker numbers them; every joint array of body input is indexed by them.

#include "ar/SkeletonPointName.h"

using SkeletonPointName = ar::SkeletonPointName;

inline constexpr int kSkeletonLength = ar::kJointCount;  // 15 joints per skeleton
