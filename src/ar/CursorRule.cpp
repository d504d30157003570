#include "ar/CursorRule.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace ar {

glm::mat3 CursorRule::BodyLocal(glm::vec3 neck, glm::vec3 bodyCentre) const {
  const glm::vec3 d = neck - bodyCentre;
  glm::vec3 f(0.0f, -(d.z + tip), d.y);  // forward axis: camera x crossed with the torso direction
  if (glm::length(f) < 1e-6f) return glm::mat3(1.0f);
  f = glm::normalize(f);
  // Rows (x', y', z') of the local frame written as columns of the transpose:
  // x' = x, y' = f.z*y - f.y*z, z' = f.y*y + f.z*z.
  glm::mat3 m(1.0f);
  m[1][1] = f.z;
  m[2][1] = -f.y;
  m[1][2] = f.y;
  m[2][2] = f.z;
  return m;
}

glm::vec2 CursorRule::Viewport(glm::vec3 shoulder, glm::vec3 wrist) const {
  const float x = (shoulder.x - wrist.x) * gain + offsetX;
  const float y = (wrist.y - shoulder.y) * gain + offsetY;
  return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

glm::vec2 CursorRule::WristOffset(glm::vec2 viewport) const {
  const glm::vec2 v = glm::clamp(viewport, glm::vec2(0.0f), glm::vec2(1.0f));
  return {-(v.x - offsetX) / gain, (v.y - offsetY) / gain};
}

}  // namespace ar
