/*
 * Looks up a joint's name in a table whose order must match the enumeration's values, because the
 * joint's index selects the entry.
 */
#include "ar/SkeletonPointName.h"

#include <array>

namespace ar {

std::string_view JointName(SkeletonPointName joint) {
  static constexpr std::array<std::string_view, kJointCount> kNames = {
      "Head_Top",   "Neck",      "Right_Shoulder", "Right_Elbow", "Right_Wrist",
      "Left_Shoulder", "Left_Elbow", "Left_Wrist",  "Right_Hip",   "Right_Knee",
      "Right_Ankle", "Left_Hip",  "Left_Knee",      "Left_Ankle",  "Body_Center"};
  const int i = JointIndex(joint);
  // SKELETON_LENGTH, at 15, also ends here.
  if (i < 0 || i >= kJointCount) return "?";
  return kNames[static_cast<std::size_t>(i)];
}

}  // namespace ar
