#pragma once
// Where each element of scenes/RenderTest.json shows and what colour it has,
// read from the scene itself (its camera and controls), for tests that look
// at a rendered frame of it: in-process or written by darts --offscreen.

#include "OffscreenFixture.h"

#include "engine/Camera.h"
#include "engine/Control.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rendertest {

inline constexpr int kFrames = 10;  // frames the tests run the scene for

inline glm::u8vec4 at(const desktop::Image& img, glm::vec2 p) {  // y from the bottom
  return img.pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
}
inline bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
  return true;
}
inline glm::vec2 pixelOf(engine::World& world, glm::vec3 worldPoint) {
  return glm::vec2(engine::Camera::Main(world)->WorldToScreenPoint(worldPoint));
}
inline engine::Rect rectOf(engine::World& world, const char* path) {
  return world.Find(path)->Get<engine::Control>()->ScreenRect();
}
// Pixels inside a rectangle within `tolerance` of a colour.
inline int count(const desktop::Image& img, const engine::Rect& r, glm::u8vec4 colour, int tolerance) {
  int n = 0;
  for (int y = int(r.min.y); y < int(r.max.y); ++y)
    for (int x = int(r.min.x); x < int(r.max.x); ++x)
      if (near(at(img, glm::vec2(x, y)), colour, tolerance)) ++n;
  return n;
}

// Checks every element of the scene in a 1280x720 frame of it.
inline void expectScene(const desktop::Image& img, engine::World& world) {
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  const glm::u8vec4 background{20, 26, 46, 255};  // the camera's background colour
  EXPECT_PRED3(near, at(img, {1200, 40}), background, 2) << at(img, {1200, 40});

  // The lit cube: orange on every face it shows, each face its own shade.
  const engine::Transform& cube = world.Find("Cube")->transform();
  const glm::vec3 eye = engine::Camera::Main(world)->transform().position();
  int faces = 0, darkest = 1000, brightest = 0;
  for (const glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                            glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
    const glm::vec3 centre = cube.TransformPoint(n * 0.5f);
    if (glm::dot(cube.TransformDirection(n), eye - centre) <= 0.0f) continue;  // faces away
    const glm::u8vec4 c = at(img, pixelOf(world, centre));
    EXPECT_TRUE(c.r > c.g && c.g > c.b && c.r > 60) << "cube face " << n.x << n.y << n.z << ": " << c;
    darkest = std::min(darkest, c.r + c.g + c.b);
    brightest = std::max(brightest, c.r + c.g + c.b);
    ++faces;
  }
  EXPECT_GE(faces, 2);
  EXPECT_GT(brightest - darkest, 60) << "the faces are not shaded apart";

  // The textured quad, its texture moved half a width by the material's
  // offset: green, red over white, blue (lit, with a faint sheen).
  const engine::Transform& quad = world.Find("Quad")->transform();
  const struct {
    glm::vec3 local;
    glm::u8vec4 colour;
  } quadrants[] = {{{-0.25f, 0.25f, 0}, {0, 255, 0, 255}},
                   {{0.25f, 0.25f, 0}, {255, 0, 0, 255}},
                   {{-0.25f, -0.25f, 0}, {255, 255, 255, 255}},
                   {{0.25f, -0.25f, 0}, {0, 0, 255, 255}}};
  for (const auto& q : quadrants) {
    const glm::u8vec4 c = at(img, pixelOf(world, quad.TransformPoint(q.local)));
    EXPECT_PRED3(near, c, q.colour, 40) << "quad at " << q.local.x << ", " << q.local.y << ": " << c;
  }

  // The particle burst, cyan around where it started.
  const glm::u8vec4 burst = at(img, pixelOf(world, world.Find("Burst")->transform().position()));
  EXPECT_PRED3(near, burst, (glm::u8vec4{51, 230, 255, 255}), 40) << burst;

  // The image's sprite, right way up: magenta over azure.
  const engine::Rect badge = rectOf(world, "Canvas/Badge");
  EXPECT_PRED3(near, at(img, badge.PointAt({0.5f, 0.75f})), (glm::u8vec4{255, 0, 255, 255}), 8);
  EXPECT_PRED3(near, at(img, badge.PointAt({0.5f, 0.25f})), (glm::u8vec4{0, 128, 255, 255}), 8);

  // The ring, yellow and filled to 0.6 clockwise from 12 o'clock: 3 and 6
  // o'clock are drawn, 9 o'clock and the hole are not.
  const engine::Rect ring = rectOf(world, "Canvas/Ring");
  const glm::u8vec4 yellow{255, 217, 26, 255};
  const float r = ring.width() * 0.5f * 0.75f;
  EXPECT_PRED3(near, at(img, ring.center() + glm::vec2(r, 0)), yellow, 12);
  EXPECT_PRED3(near, at(img, ring.center() + glm::vec2(0, -r)), yellow, 12);
  EXPECT_PRED3(near, at(img, ring.center() + glm::vec2(-r, 0)), background, 4);
  EXPECT_PRED3(near, at(img, ring.center()), background, 4);

  // Each text in its colour inside its rectangle, with ink enough for glyphs.
  const struct {
    const char* path;
    glm::u8vec4 colour;
  } texts[] = {{"Canvas/Latin", {255, 89, 89, 255}},
               {"Canvas/Cyrillic", {89, 255, 89, 255}},
               {"Canvas/Chinese", {255, 230, 77, 255}}};
  for (const auto& t : texts) {
    EXPECT_GT(count(img, rectOf(world, t.path), t.colour, 24), 400) << t.path;
  }
}

}  // namespace rendertest
