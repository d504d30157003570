#pragma once

#include "desktop/Image.h"
#include "desktop/Renderer.h"
#include "desktop/TextRenderer.h"
#include "desktop/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace glm {  // found by argument-dependent lookup when gtest prints a colour
inline std::ostream& operator<<(std::ostream& os, u8vec4 c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace glm

// An offscreen 1280x720 window (SDL's offscreen driver, EGL on Mesa) with a
// renderer and a text renderer, for tests that look at pixels.
class OffscreenFixture : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = desktop::Window::open({}, error);
    ASSERT_TRUE(window) << error;
    renderer = desktop::Renderer::create(error);
    ASSERT_TRUE(renderer) << error;
    text = desktop::TextRenderer::create(error);
    ASSERT_TRUE(text) << error;
    size = window->drawableSize();
  }
  void TearDown() override {  // GL objects go before their context
    text.reset();
    renderer.reset();
    window.reset();
  }

  // The pixel at x from the left and y from the BOTTOM, as screen positions are.
  static glm::u8vec4 at(const desktop::Image& img, int x, int y) { return img.pixel(x, img.height - 1 - y); }
  static glm::u8vec4 at(const desktop::Image& img, glm::vec2 p) {
    return at(img, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 12) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
  }
  static glm::u8vec4 u8(glm::vec4 c) {
    return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
  }

  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<desktop::Renderer> renderer;
  std::unique_ptr<desktop::TextRenderer> text;
  glm::ivec2 size{0};
};
