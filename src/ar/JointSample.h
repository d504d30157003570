#pragma once

#include <glm/vec3.hpp>

namespace ar {

// One joint of one body as the tracker reports it in a frame.
struct JointSample {
  bool valid2D = false;       // the 2D coordinate is usable
  glm::vec3 coord2D{0.0f};    // camera image, -1..1 on x and y, y up, x toward the image's right; z is 0
  bool valid3D = false;       // the 3D coordinate is usable
  glm::vec3 coord3D{0.0f};    // metres in camera space: x right, y up, z toward the viewer
  float confidence = 0.0f;    // 0..1, informative only
};

}  // namespace ar
