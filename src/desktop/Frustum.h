#pragma once
// What a camera (or a spot light's shadow map) can see: six planes of a
// view-projection, and a test that a bounding sphere lies wholly outside
// them. Meshes outside are not drawn: no vertices shaded, no triangles set up.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace desktop {

class Frustum {
public:
  // From world -> clip space (OpenGL's -w..w depth, as the renderer's projections are).
  static Frustum FromViewProjection(const glm::mat4& viewProjection);

  // True when a sphere (world units) lies wholly beyond one of the planes.
  // Conservative: a sphere that only nears a corner is kept.
  bool excludes(glm::vec3 centre, float radius) const;

private:
  std::array<glm::vec4, 6> planes_{};  // normalised; inside where dot(xyz, p) + w >= 0
};

}  // namespace desktop
