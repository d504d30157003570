#include "ar/BodyAction.h"

#include <glm/geometric.hpp>

namespace ar {
namespace {

const JointSample* Valid3D(const SkeletonMap& s, SkeletonPointName j) {
  const JointSample* p = s.find(j);
  return (p && p->valid3D) ? p : nullptr;
}

// One side of the pause posture: the hand rests on the hip with the elbow
// pointing out to the side. `outward` is the unit vector away from the body.
bool HandOnHip(const SkeletonMap& s, SkeletonPointName wrist, SkeletonPointName elbow,
               SkeletonPointName hip, glm::vec3 outward) {
  const JointSample* w = Valid3D(s, wrist);
  const JointSample* e = Valid3D(s, elbow);
  const JointSample* h = Valid3D(s, hip);
  if (!w || !e || !h) return false;
  if (glm::distance(w->coord3D, h->coord3D) > 0.2f) return false;
  const glm::vec3 we = e->coord3D - w->coord3D;
  return glm::dot(we, outward) >= 0.08f && we.y >= 0.08f;
}

}  // namespace

int32_t ClassifyBodyAction(const SkeletonMap& s) {
  using J = SkeletonPointName;
  const JointSample* rs = Valid3D(s, J::Right_Shoulder);
  const JointSample* ls = Valid3D(s, J::Left_Shoulder);
  if (!rs || !ls) return kBodyActionNone;
  glm::vec3 across = rs->coord3D - ls->coord3D;  // toward the person's right
  across.y = 0.0f;
  if (glm::length(across) < 0.05f) return kBodyActionNone;
  across = glm::normalize(across);
  if (HandOnHip(s, J::Right_Wrist, J::Right_Elbow, J::Right_Hip, across) &&
      HandOnHip(s, J::Left_Wrist, J::Left_Elbow, J::Left_Hip, -across))
    return kBodyActionPause;
  return kBodyActionNone;
}

}  // namespace ar
