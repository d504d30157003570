/*
 * Builds flat geometry by appending corners, normals, texture coordinates and indices to a mesh.
 * AddNumber takes each digit's strokes as polylines in a unit box, scales and places them, and
 * lays one AddStrip quad per segment; Strip wraps a single quad in a new mesh. AddStrip and Append
 * number their indices from the mesh's current corner count, so calls can be chained on one mesh
 * in any order.
 */
#include "play/DartBoardMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using engine::vec2;
using engine::vec3;

constexpr float kPi = 3.14159265358979f;
constexpr float kDigitWidth = 0.6f;  // of the height
constexpr float kDigitGap = 0.18f;   // of the height, between two digits

using Polyline = std::vector<vec2>;

// An arc around c with radii (rx, ry) from a0 to a1 degrees.
Polyline Arc(vec2 c, float rx, float ry, float a0, float a1, int steps = 14) {
  Polyline p;
  // Both ends are included, so there are steps + 1 points, and a 360-degree arc repeats its first
  // point to close the loop. With a1 below a0 the arc runs clockwise.
  for (int i = 0; i <= steps; ++i) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
    p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return p;
}

// Strokes of a digit in a box 0.6 wide and 1 tall, baseline at y = 0.
std::vector<Polyline> Digit(int d) {
  switch (d) {
    case 0: return {Arc({0.3f, 0.5f}, 0.27f, 0.47f, 0, 360, 28)};
    case 1: return {{{0.34f, 0.0f}, {0.34f, 1.0f}, {0.1f, 0.78f}}};
    case 2: {
      // Over the top from the left and down the right side; the two points after it add the
      // diagonal and the foot to the same stroke.
      Polyline p = Arc({0.3f, 0.71f}, 0.26f, 0.26f, 160, -35);
      p.push_back({0.04f, 0.0f});
      p.push_back({0.58f, 0.0f});
      return {p};
    }
    case 3: return {Arc({0.29f, 0.76f}, 0.23f, 0.23f, 150, -90), Arc({0.29f, 0.28f}, 0.27f, 0.25f, 90, -155)};
    // One stroke: up the stem, down the slant to the left, then along the crossbar.
    case 4: return {{{0.44f, 0.0f}, {0.44f, 1.0f}, {0.02f, 0.3f}, {0.6f, 0.3f}}};
    case 5: {
      Polyline p{{0.54f, 1.0f}, {0.1f, 1.0f}, {0.06f, 0.56f}};
      const Polyline bowl = Arc({0.3f, 0.32f}, 0.27f, 0.3f, 125, -150);
      p.insert(p.end(), bowl.begin(), bowl.end());
      return {p};
    }
    case 6: return {Arc({0.3f, 0.3f}, 0.27f, 0.28f, 0, 360, 24), {{0.05f, 0.34f}, {0.44f, 1.0f}}};
    case 7: return {{{0.02f, 1.0f}, {0.58f, 1.0f}, {0.2f, 0.0f}}};
    case 8: return {Arc({0.3f, 0.77f}, 0.22f, 0.22f, 0, 360, 22), Arc({0.3f, 0.28f}, 0.27f, 0.27f, 0, 360, 24)};
    case 9: return {Arc({0.3f, 0.7f}, 0.27f, 0.28f, 0, 360, 24), {{0.55f, 0.66f}, {0.16f, 0.0f}}};
    // Anything but 0 to 9 has no strokes. A minus sign arrives here as -3 and leaves a blank
    // place, since AddNumber still moves on.
    default: return {};
  }
}

}  // namespace

void DartBoardMeshes::AddStrip(engine::Mesh& mesh, vec2 a, vec2 b, float width) {
  const vec2 along = b - a;
  const float length = std::hypot(along.x, along.y);
  // Two equal points have no direction, and the division below would give NaN. The mesh is left as
  // it was, so Strip returns an empty one.
  if (length <= 0.0f) return;
  const vec2 d = along / length;
  // Half the width, to the left of the direction of travel. From (0, 0) to (1, 0) with width 0.2,
  // n is (0, 0.1) and the corners lie at y = -0.1 and y = 0.1.
  const vec2 n = vec2(-d.y, d.x) * (0.5f * width);
  // Must be read before the corners are pushed, as the indices count from it.
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  // Corners counter-clockwise as seen from the front (-z): right of a, right
  // of b, left of b, left of a.
  const vec2 corners[4] = {a - n, b - n, b + n, a + n};
  const vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    mesh.positions.push_back(vec3(corners[i], 0.0f));
    mesh.normals.push_back(vec3(0, 0, -1));
    mesh.uvs.push_back(uv[i]);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<engine::Mesh> DartBoardMeshes::Strip(vec2 a, vec2 b, float width) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Strip";
  AddStrip(*mesh, a, b, width);
  return mesh;
}

std::shared_ptr<engine::Mesh> DartBoardMeshes::Disc(float radius, int corners, float startDegrees) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Disc";
  // The lowest bit makes an even count odd, so 8 becomes 9; fewer than 3 becomes 3.
  const int n = std::max(3, corners | 1);
  for (int i = 0; i < n; ++i) {
    const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
    const vec2 dir{std::cos(a), std::sin(a)};
    mesh->positions.push_back(vec3(dir * radius, 0.0f));
    mesh->normals.push_back(vec3(0, 0, -1));
    // Maps -1..1 to 0..1, whatever the radius: the disc fills the circle inscribed in the picture,
    // and a corner straight up gets (0.5, 1).
    mesh->uvs.push_back(dir * 0.5f + 0.5f);
  }
  // A fan from the first corner; with an odd count no fan edge is a diameter.
  for (int i = 1; i + 1 < n; ++i)
    mesh->indices.insert(mesh->indices.end(),
                         {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
  return mesh;
}

void DartBoardMeshes::AddNumber(engine::Mesh& mesh, int number, vec2 centre, float height, float stroke) {
  const std::string digits = std::to_string(number);
  const auto count = static_cast<float>(digits.size());
  // There is one gap fewer than there are digits. "20" at 0.022 m is (1.2 + 0.18) * 0.022, about
  // 0.030 m wide, so it starts about 0.015 m left of the centre.
  const float total = (count * kDigitWidth + (count - 1.0f) * kDigitGap) * height;
  vec2 origin{centre.x - 0.5f * total, centre.y - 0.5f * height};
  for (char c : digits) {
    for (const Polyline& line : Digit(c - '0')) {
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const vec2 a = origin + line[i] * height;
        const vec2 b = origin + line[i + 1] * height;
        // Each stroke runs on by half its width so the joints close up.
        const vec2 along = b - a;
        const float length = std::hypot(along.x, along.y);
        if (length <= 0.0f) continue;
        const vec2 run = along / length * (0.5f * stroke);
        AddStrip(mesh, a - run, b + run, stroke);
      }
    }
    origin.x += (kDigitWidth + kDigitGap) * height;
  }
}

void DartBoardMeshes::Append(engine::Mesh& mesh, const engine::Mesh& part, vec3 offset) {
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    mesh.positions.push_back(part.positions[i] + offset);
    // Missing normals and texture coordinates are filled in, so that all three arrays keep one
    // entry per corner.
    mesh.normals.push_back(i < part.normals.size() ? part.normals[i] : vec3(0, 0, -1));
    mesh.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : vec2(0.0f));
  }
  // With 4 corners already in the mesh, the part's index 2 becomes 6.
  for (std::uint32_t index : part.indices) mesh.indices.push_back(base + index);
}
