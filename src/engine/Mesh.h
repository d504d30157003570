#pragma once
// A triangle mesh: positions, normals and texture coordinates per vertex,
// three indices a triangle. Front faces wind counter-clockwise seen from the
// side their normal points to. Loaded by path from a Wavefront OBJ file
// ("Meshes/Board/s_20" reads scenes/Meshes/Board/s_20.obj: v, vt, vn and f
// lines, polygons fanned into triangles), or built in code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Resources;

struct Bounds {
  vec3 min{0.0f};
  vec3 max{0.0f};
  vec3 center() const { return (min + max) * 0.5f; }
  vec3 size() const { return max - min; }
};

class Mesh {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".obj"};
  static std::shared_ptr<Mesh> Load(const std::filesystem::path& file, Resources& from);
  // Reads OBJ text; none and a message in `error` when it is broken.
  static std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string name, std::string& error);

  // Builders. All centred on the origin.
  static std::shared_ptr<Mesh> Cube(float size = 1.0f);  // 24 vertices, texture 0..1 on each face
  // In the x-y plane facing -z (towards a camera in front of it), texture 0..1.
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  // A sector of a flat ring in the x-y plane facing -z: radii in world units,
  // angles in degrees counter-clockwise from +x (end > start), `segments`
  // steps along the arc (at least 1); two triangles a step. Texture u runs
  // along the arc, v from the inner to the outer edge.
  static std::shared_ptr<Mesh> RingSector(float innerRadius, float outerRadius, float startDegrees,
                                          float endDegrees, int segments);

  std::string name;
  std::vector<vec3> positions;       // model units
  std::vector<vec3> normals;         // unit length, one per position (or empty)
  std::vector<vec2> uvs;             // one per position (or empty); v = 0 at the texture's bottom
  std::vector<std::uint32_t> indices;  // three per triangle

  std::size_t triangleCount() const { return indices.size() / 3; }
  // "" when every index is in range, the counts match and there are whole triangles.
  std::string Validate() const;
  void RecalculateNormals();  // smooth, area-weighted
  Bounds CalculateBounds() const;
};

}  // namespace engine
