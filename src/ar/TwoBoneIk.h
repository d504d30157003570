#pragma once

#include <glm/vec3.hpp>

namespace ar {

// A limb of two bones (upper arm and forearm, thigh and shank) placed so that
// its end reaches toward a target.
struct LimbPose {
  glm::vec3 middle;  // elbow or knee
  glm::vec3 end;     // wrist or ankle
};

// Solves the limb from `root` toward `target` with bone lengths `upper` and
// `lower` (metres); the middle joint bends toward `pole` (a direction). A
// target out of reach is approached along its direction, never past 99.5 %
// of the full length, so a limb is never locked perfectly straight.
LimbPose SolveTwoBone(glm::vec3 root, glm::vec3 target, float upper, float lower, glm::vec3 pole);

}  // namespace ar
