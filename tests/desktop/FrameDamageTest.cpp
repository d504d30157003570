/*
 * Checks how added rectangles are merged, cut to the frame and held to a bounded count: first with
 * exact results on a small frame, then with seeded random input.
 */
#include "desktop/FrameDamage.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using desktop::FrameDamage;
using desktop::PixelRect;

bool inside(const PixelRect& r, const PixelRect& outer) {
  return r.x0 >= outer.x0 && r.y0 >= outer.y0 && r.x1 <= outer.x1 && r.y1 <= outer.y1;
}

// A single kept rectangle must hold all of r; two that cover it only together do not count.
bool covered(const PixelRect& r, const FrameDamage& d) {
  for (const PixelRect& o : d.rects())
    if (inside(r, o)) return true;
  return false;
}

TEST(FrameDamage, NeighboursMergeStrangersStayApartAndTheFrameCutsThem) {
  FrameDamage d({100, 100});
  d.add({10, 10, 20, 20});
  d.add({24, 10, 30, 20});  // 4 pixels away: one rectangle
  d.add({70, 70, 80, 80});  // far away: a second
  d.add({-50, 90, 5, 150});  // cut to the frame
  d.add({200, 200, 300, 300});  // wholly outside: nothing
  ASSERT_EQ(d.rects().size(), 3u);
  EXPECT_TRUE(covered({10, 10, 30, 20}, d));
  EXPECT_TRUE(covered({70, 70, 80, 80}, d));
  EXPECT_TRUE(covered({0, 90, 5, 100}, d));
  // The merged pair spans 20 by 10, so its 200 includes the 40 pixels of the gap.
  EXPECT_EQ(d.area(), 200 + 100 + 50);
}

// However many come, every rectangle added lies wholly inside one that is kept.
TEST(FrameDamage, ManyRectanglesStayCoveredByAFew) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> at(0, 1200), side(1, 60);
  FrameDamage d({1280, 720});
  std::vector<PixelRect> added;
  for (int i = 0; i < 300; ++i) {
    // x stays at most 1200 and y at most 719, so with sides of at least 1 no rectangle is empty
    // after the cut.
    const int x = at(random), y = at(random) % 720;
    const PixelRect r{x, y, std::min(x + side(random), 1280), std::min(y + side(random), 720)};
    d.add(r);
    added.push_back(r);
    ASSERT_LE(d.rects().size(), static_cast<std::size_t>(FrameDamage::kMaxRects));
  }
  for (const PixelRect& r : added) EXPECT_TRUE(covered(r, d)) << r.x0 << "," << r.y0;
}

}  // namespace
