#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>

namespace desktop {

// A rectangle of whole pixels, [x0, x1) x [y0, y1), y up as GL counts rows.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect unite(const PixelRect& o) const;
  PixelRect cut(const PixelRect& o) const;  // what both cover (may be empty)
  bool meets(const PixelRect& o, int gap) const;  // overlapping, or apart by at most gap pixels
};

// The pixels that points can cover once drawn through mvp, a little wider
// for the rasteriser's rounding; the whole frame when one lies behind the eye.
PixelRect ProjectedRect(std::span<const glm::vec3> points, const glm::mat4& mvp, glm::ivec2 frame);

// Where a frame drew over its static layer: a handful of rectangles that
// cover every pixel drawn, merged as they come. Restoring these from the
// cached layer turns a frame back into the bare layer, so that the next frame
// repairs them instead of copying the whole picture.
class FrameDamage {
public:
  static constexpr int kMaxRects = 12;

  FrameDamage() = default;
  explicit FrameDamage(glm::ivec2 frameSize) : frame_(frameSize) {}
  void reset(glm::ivec2 frameSize);

  // Adds a rectangle, cut to the frame. One that meets another (or comes
  // within a few pixels of it) merges into it; with the list full, the new
  // one merges into the rectangle it enlarges least.
  void add(PixelRect rect);
  void addAll(const FrameDamage& other);
  void addWholeFrame() { add({0, 0, frame_.x, frame_.y}); }

  std::span<const PixelRect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }
  std::int64_t area() const;  // the rectangles' areas summed (they do not overlap by much)
  bool empty() const { return count_ == 0; }
  glm::ivec2 frameSize() const { return frame_; }

private:
  void remove(int index);

  glm::ivec2 frame_{0, 0};
  std::array<PixelRect, kMaxRects> rects_{};
  int count_ = 0;
};

}  // namespace desktop
