/*
 * Projects drawn shapes to pixel rectangles and gathers them into a short list of damaged areas.
 * ProjectedRect may reach outside the frame; add() cuts its result to the frame, merges it with
 * its neighbours and stores it. Stored rectangles therefore lie more than kMergeGap apart. reset()
 * sets the frame size that the cutting relies on, so it or the sizing constructor comes before
 * add().
 */
#include "desktop/FrameDamage.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

namespace {
// Rectangles this close merge: a line of glyphs or a panel's pieces become one
// rectangle, and repairing a few pixels between them costs less than a draw.
constexpr int kMergeGap = 8;
}  // namespace

PixelRect ProjectedRect(std::span<const glm::vec3> points, const glm::mat4& mvp, glm::ivec2 frame) {
  // Starts inside out, so the first point sets both corners.
  glm::vec2 mn(2.0f), mx(-2.0f);
  for (const glm::vec3& point : points) {
    const glm::vec4 p = mvp * glm::vec4(point, 1.0f);
    // Dividing by a w near or below zero would give a meaningless position.
    if (p.w <= 1e-5f) return {0, 0, frame.x, frame.y};
    // The clamp keeps the integer conversion in range, yet 2 still lands well off screen: at width
    // 800 it maps to 1200.
    const glm::vec2 ndc = glm::clamp(glm::vec2(p) / p.w, glm::vec2(-2.0f), glm::vec2(2.0f));
    mn = glm::min(mn, ndc);
    mx = glm::max(mx, ndc);
  }
  const glm::vec2 size(frame);
  const glm::vec2 lo = glm::floor((mn * 0.5f + 0.5f) * size) - 2.0f;
  const glm::vec2 hi = glm::ceil((mx * 0.5f + 0.5f) * size) + 2.0f;
  return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::cut(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool PixelRect::meets(const PixelRect& o, int gap) const {
  // With gap 8, a rectangle ending at 10 meets one starting at 18 but not one starting at 19.
  return x0 <= o.x1 + gap && o.x0 <= x1 + gap && y0 <= o.y1 + gap && o.y0 <= y1 + gap;
}

void FrameDamage::reset(glm::ivec2 frameSize) {
  frame_ = frameSize;
  count_ = 0;
}

void FrameDamage::remove(int index) {
  // The last entry fills the hole, so order is not kept and add() restarts its scan after a
  // removal.
  rects_[static_cast<std::size_t>(index)] = rects_[static_cast<std::size_t>(count_ - 1)];
  --count_;
}

void FrameDamage::add(PixelRect r) {
  r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, frame_.x), std::min(r.y1, frame_.y)};
  if (r.empty()) return;
  // Swallow every rectangle it meets; the grown one may meet more.
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < count_; ++i) {
      if (!r.meets(rects_[static_cast<std::size_t>(i)], kMergeGap)) continue;
      r = r.unite(rects_[static_cast<std::size_t>(i)]);
      remove(i);
      merged = true;
      break;
    }
  }
  if (count_ < kMaxRects) {
    rects_[static_cast<std::size_t>(count_++)] = r;
    return;
  }
  // Full: into the one it grows least, which may then meet others.
  int best = 0;
  std::int64_t growth = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < count_; ++i) {
    const PixelRect& e = rects_[static_cast<std::size_t>(i)];
    const std::int64_t g = e.unite(r).area() - e.area();
    if (g < growth) {
      growth = g;
      best = i;
    }
  }
  const PixelRect grown = rects_[static_cast<std::size_t>(best)].unite(r);
  remove(best);
  // The removal freed a slot, so this nested call finds room and goes no deeper.
  add(grown);
}

void FrameDamage::addAll(const FrameDamage& other) {
  for (const PixelRect& r : other.rects()) add(r);
}

std::int64_t FrameDamage::area() const {
  std::int64_t sum = 0;
  // Nothing is counted twice, as stored rectangles never meet.
  for (const PixelRect& r : rects()) sum += r.area();
  return sum;
}

}  // namespace desktop
