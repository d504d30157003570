/*
 * Solves a two-bone limb in closed form: the distance is clamped to what the bones can span, a
 * bend direction is chosen, and the law of cosines places the middle joint.
 */
#include "ar/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ar {

LimbPose SolveTwoBone(glm::vec3 root, glm::vec3 target, float upper, float lower, glm::vec3 pole) {
  glm::vec3 axis = target - root;
  float reach = glm::length(axis);
  axis = reach > 1e-6f ? axis / reach : glm::vec3(0.0f, -1.0f, 0.0f);
  const float minReach = std::abs(upper - lower) + 0.01f;
  reach = std::clamp(reach, minReach, 0.995f * (upper + lower));

  // Bend direction: the pole's part square to the limb's axis.
  glm::vec3 bend = pole - glm::dot(pole, axis) * axis;
  // A pole parallel to the axis leaves no direction to bend in, so any square one serves.
  if (glm::length(bend) < 1e-5f) {
    bend = glm::cross(axis, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(bend) < 1e-5f) bend = glm::cross(axis, glm::vec3(0.0f, 0.0f, 1.0f));
  }
  bend = glm::normalize(bend);

  // Upper 0.3, lower 0.25, reach 0.4: the joint sits 0.234 along the axis and 0.187 out from it.
  const float along = (upper * upper - lower * lower + reach * reach) / (2.0f * reach);
  const float out = std::sqrt(std::max(0.0f, upper * upper - along * along));
  return {root + along * axis + out * bend, root + reach * axis};
}

}  // namespace ar
