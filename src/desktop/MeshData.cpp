/*
 * Checks triangle meshes, derives smooth normals for them and builds two ready-made shapes. Both
 * shapes come with normals and UVs and wind their triangles counter-clockwise as seen from the
 * side the normals face.
 */
#include "desktop/MeshData.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace desktop {

// Reports the first fault found, going from the cheap count checks to the scans of every index and
// position. A mesh with vertices but no indices passes.
std::string MeshData::validate() const {
  if (positions.empty()) return "the mesh has no vertices";
  if (indices.size() % 3 != 0) return "the index count is not a multiple of 3";
  if (!normals.empty() && normals.size() != positions.size())
    return "the mesh has " + std::to_string(normals.size()) + " normals for " +
           std::to_string(positions.size()) + " vertices";
  if (!uvs.empty() && uvs.size() != positions.size())
    return "the mesh has " + std::to_string(uvs.size()) + " UVs for " +
           std::to_string(positions.size()) + " vertices";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= positions.size())
      return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
             ", past the last vertex " + std::to_string(positions.size() - 1);
  }
  for (const auto& p : positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return "a vertex position is not a finite number";
  }
  return {};
}

void MeshData::computeNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i];
    const auto b = indices[i + 1];
    const auto c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the triangle's area, so summing it unnormalised lets
    // larger triangles weigh more in a shared vertex's normal.
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // A vertex with no triangles, or whose sum cancels out, would divide by zero, so it gets
    // straight up instead.
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

MeshData MeshData::cube(float size) {
  MeshData m;
  const float h = size * 0.5f;
  // Each face: outward normal and two axes spanning it (u to the right, v up).
  const glm::vec3 faces[6][3] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& f : faces) {
    // Faces share no vertices, since each corner needs a different normal and UV on each face;
    // base is where this face's four start.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      // Maps a corner from 0..1 to -1..1 along both axes: at size 1, corner (0, 0) of the +Z face
      // lands at (-0.5, -0.5, 0.5).
      m.positions.push_back((f[0] + f[1] * (c.x * 2 - 1) + f[2] * (c.y * 2 - 1)) * h);
      m.normals.push_back(f[0]);
      m.uvs.push_back(c);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

MeshData MeshData::quad(float width, float height) {
  MeshData m;
  const float x = width * 0.5f;
  const float y = height * 0.5f;
  m.positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
  m.normals.assign(4, {0, 0, 1});
  m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

}  // namespace desktop
