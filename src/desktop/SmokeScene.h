#pragma once

#include "desktop/GpuMesh.h"
#include "desktop/Renderer.h"
#include "desktop/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace desktop {

class TextRenderer;

// A fixed scene that exercises every drawing primitive: a lit textured cube,
// billboard particles, a textured 2D quad, a radial-filled ring, a horizontal
// bar and text in Latin, Cyrillic and Chinese. The smoke program, the
// rendering tests and the frame benchmark all draw it; the rectangles below
// are where the tests look (pixels, bottom-left origin, for a 1280x720 frame).
class SmokeScene {
public:
  struct Rect {
    glm::vec2 position;  // pixels, bottom-left
    glm::vec2 size;      // pixels
  };
  static constexpr glm::vec4 kClear{0.08f, 0.10f, 0.18f, 1.0f};
  static constexpr Rect kQuad{{40, 40}, {200, 200}};          // 2x2 checker: red, green / blue, white
  static constexpr Rect kRing{{1040, 440}, {200, 200}};       // yellow ring, radial fill 0.6
  static constexpr float kRingFill = 0.6f;
  static constexpr Rect kBar{{320, 40}, {640, 24}};           // green bar, horizontal fill 0.7
  static constexpr float kBarFill = 0.7f;
  static constexpr Rect kTextLatin{{440, 610}, {400, 80}};    // "Darts"
  static constexpr Rect kTextCyrillic{{440, 520}, {400, 80}}; // "Дартс"
  static constexpr Rect kTextChinese{{440, 430}, {400, 80}};  // "飞镖"
  static constexpr glm::vec3 kCubePosition{-2.7f, -0.1f, 0.0f};
  static constexpr glm::vec3 kParticleCentre{2.2f, -0.6f, 0.0f};
  static constexpr glm::vec4 kCubeColour{1.0f, 0.55f, 0.15f, 1.0f};
  static constexpr glm::vec4 kParticleColour{0.2f, 0.9f, 1.0f, 1.0f};

  // Needs the window's context current; nullptr and a message on failure.
  static std::unique_ptr<SmokeScene> create(std::string& error);

  void draw(Renderer& renderer, TextRenderer& text, glm::ivec2 frameSize);

  glm::mat4 view() const;
  glm::mat4 projection(glm::ivec2 frameSize) const;
  // Where a world point lands in the frame (pixels, bottom-left origin).
  glm::vec2 toPixel(const glm::vec3& world, glm::ivec2 frameSize) const;
  float cubeAngle = 0.6f;  // radians about the vertical axis; the benchmark turns it

private:
  SmokeScene() = default;
  GpuMesh cube_;
  Texture checker_;
  Texture quadTexture_;
  Texture ring_;
  std::vector<Particle> particles_;
};

}  // namespace desktop
