#pragma once
// An axis-aligned rectangle by its corners: min is the bottom-left, max the
// top-right (y up, as screen pixels and canvas units are).

#include <algorithm>

#include "engine/Math.h"

namespace engine {

struct Rect {
  vec2 min{0.0f};
  vec2 max{0.0f};

  static Rect FromPositionSize(vec2 position, vec2 size) { return {position, position + size}; }
  // The rectangle spanned by two corners given in any order.
  static Rect FromCorners(vec2 a, vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

  vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  vec2 center() const { return (min + max) * 0.5f; }
  // Inside: min inclusive, max exclusive, so neighbouring rectangles share no point.
  bool Contains(vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  // The point at fractions (0..1) of the width and height from the bottom-left.
  vec2 PointAt(vec2 fraction) const { return min + size() * fraction; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
