/*
 * Counts and compares skeletons by walking the fixed joint slots, with the presence flags deciding
 * which samples matter.
 */
#include "ar/SkeletonMap.h"

namespace ar {

std::size_t SkeletonMap::size() const {
  std::size_t n = 0;
  for (bool p : present_) n += p ? 1u : 0u;
  return n;
}

bool operator==(const SkeletonMap& a, const SkeletonMap& b) {
  for (std::size_t i = 0; i < a.present_.size(); ++i) {
    if (a.present_[i] != b.present_[i]) return false;
    // Clearing or erasing resets only the flag, so an absent slot may hold an old sample that must
    // not affect equality.
    if (!a.present_[i]) continue;
    const JointSample& x = a.samples_[i];
    const JointSample& y = b.samples_[i];
    if (x.valid2D != y.valid2D || x.valid3D != y.valid3D || x.coord2D != y.coord2D ||
        x.coord3D != y.coord3D || x.confidence != y.confidence)
      return false;
  }
  return true;
}

}  // namespace ar
