#include "desktop/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace desktop {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Each plane is the clip matrix's last row plus or minus one of the others.
  const glm::mat4 t = glm::transpose(m);
  Frustum f;
  f.planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : f.planes_) {
    const float length = glm::length(glm::vec3(p));
    if (length > 0.0f) p /= length;
  }
  return f;
}

bool Frustum::excludes(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
  return false;
}

}  // namespace desktop
