#pragma once

#include <cstdint>
#include <string_view>

namespace ar {

// The fifteen joints of a tracked person, in tracking order. Every joint array
// and every line of a joint file is indexed by these values.
enum class SkeletonPointName : int32_t {
  Head_Top = 0,
  Neck = 1,
  Right_Shoulder = 2,
  Right_Elbow = 3,
  Right_Wrist = 4,
  Left_Shoulder = 5,
  Left_Elbow = 6,
  Left_Wrist = 7,
  Right_Hip = 8,
  Right_Knee = 9,
  Right_Ankle = 10,
  Left_Hip = 11,
  Left_Knee = 12,
  Left_Ankle = 13,
  Body_Center = 14,
  SKELETON_LENGTH = 15,  // count, not a joint
};

inline constexpr int kJointCount = 15;  // joints per skeleton

constexpr int JointIndex(SkeletonPointName joint) { return static_cast<int>(joint); }
constexpr SkeletonPointName JointAt(int index) { return static_cast<SkeletonPointName>(index); }

// The joint's name as written in the enumeration ("Right_Wrist"); "?" when out of range.
std::string_view JointName(SkeletonPointName joint);

}  // namespace ar
