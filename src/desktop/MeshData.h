#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// A triangle mesh in memory: one position per vertex, normals and UVs
// optional (same count when given), three indices a triangle.
struct MeshData {
  std::vector<glm::vec3> positions;   // model units
  std::vector<glm::vec3> normals;     // unit length; empty = computed from the triangles
  std::vector<glm::vec2> uvs;         // v = 0 at the bottom of the texture; empty = all zero
  std::vector<std::uint32_t> indices; // counter-clockwise triangles

  // "" when the mesh can be drawn, else what is wrong with it.
  std::string validate() const;
  // Smooth normals from the triangles (area-weighted), replacing any normals.
  void computeNormals();

  static MeshData cube(float size = 1.0f);                 // centred, 24 vertices, UVs 0..1 per face
  static MeshData quad(float width = 1.0f, float height = 1.0f);  // in the XY plane facing +Z
};

}  // namespace desktop
