/*
 * Builds a fixed set of meshes, textures and particles once, then draws them at the same places in
 * every frame. create() generates the textures pixel by pixel and must succeed before draw() can
 * run. draw() puts the 3D part first and the 2D quads and text over it, between beginFrame() and
 * endFrame(). It shares view() and projection() with toPixel(), so a computed pixel matches what
 * is drawn. The 2D rectangles are fixed pixels and do not scale with frameSize.
 */
#include "desktop/SmokeScene.h"

#include "desktop/Image.h"
#include "desktop/MeshData.h"
#include "desktop/TextRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {

Image checkerImage(int cells, int cellSize, glm::u8vec4 a, glm::u8vec4 b) {
  Image img(cells * cellSize, cells * cellSize);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Integer division gives the cell, and the parity of the sum picks the colour: with cells of
      // 8, pixel (9, 3) is in cell (1, 0), sum 1, so it gets b.
      img.setPixel(x, y, ((x / cellSize + y / cellSize) % 2 == 0) ? a : b);
    }
  }
  return img;
}

Image ringImage(int size, float inner, float outer) {  // radii as fractions of half the size
  Image img(size, size);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The added 0.5 measures from the pixel's centre, which keeps the ring symmetric; the result
      // is in units of half the size.
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The nearer rim decides, and the value is negative outside the ring. Adding 0.5 and
      // clamping gives an alpha ramp one pixel wide: half alpha on the rim itself, full alpha half
      // a pixel further in.
      const float edge = std::min(d - inner, outer - d) * half;  // pixels inside the ring
      const float a = std::clamp(edge + 0.5f, 0.0f, 1.0f);
      img.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
    }
  }
  return img;
}

}  // namespace

std::unique_ptr<SmokeScene> SmokeScene::create(std::string& error) {
  std::unique_ptr<SmokeScene> s(new SmokeScene());
  s->cube_ = GpuMesh::upload(MeshData::cube(1.6f), &error);
  if (s->cube_.empty()) return nullptr;
  s->checker_ = Texture::fromImage(checkerImage(8, 8, {255, 255, 255, 255}, {190, 190, 190, 255}),
                                   {true, true, true});
  // Top row first: red, green over blue, white.
  Image quad(2, 2);
  quad.setPixel(0, 0, {255, 0, 0, 255});
  quad.setPixel(1, 0, {0, 255, 0, 255});
  quad.setPixel(0, 1, {0, 0, 255, 255});
  quad.setPixel(1, 1, {255, 255, 255, 255});
  s->quadTexture_ = Texture::fromImage(quad, {false, false, false});
  s->ring_ = Texture::fromImage(ringImage(256, 0.62f, 0.95f), {false, true, false});

  constexpr int count = 24;
  for (int i = 0; i < count; ++i) {
    // Steps of 15 degrees, the last at 345, so no two particles coincide. With i = 6 the angle is
    // 90 degrees and the particle sits 0.9 above the centre, at (2.2, 0.3, 0).
    const float a = static_cast<float>(i) / count * 2.0f * std::numbers::pi_v<float>;
    Particle p;
    p.position = kParticleCentre + glm::vec3(std::cos(a), std::sin(a), 0.0f) * 0.9f;
    p.size = 0.28f;
    p.colour = kParticleColour;
    s->particles_.push_back(p);
  }
  Particle centre;  // one big particle in the middle, where the tests look
  centre.position = kParticleCentre;
  centre.size = 0.6f;
  centre.colour = kParticleColour;
  s->particles_.push_back(centre);
  return s;
}

glm::mat4 SmokeScene::view() const {
  return glm::lookAt(glm::vec3(0.0f, 0.5f, 6.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 SmokeScene::projection(glm::ivec2 frameSize) const {
  // A frame without height gets aspect 1 instead of a division by zero.
  const float aspect = frameSize.y > 0 ? static_cast<float>(frameSize.x) / static_cast<float>(frameSize.y) : 1.0f;
  return glm::perspective(glm::radians(45.0f), aspect, 0.1f, 100.0f);
}

glm::vec2 SmokeScene::toPixel(const glm::vec3& world, glm::ivec2 frameSize) const {
  const glm::vec4 clip = projection(frameSize) * view() * glm::vec4(world, 1.0f);
  // Dividing by w applies the perspective; the result is meaningful only for points in front of
  // the camera. The world origin, where the camera looks, gives ndc (0, 0) and so pixel (640, 360)
  // in a 1280x720 frame.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * glm::vec2(frameSize);
}

void SmokeScene::draw(Renderer& r, TextRenderer& text, glm::ivec2 frameSize) {
  r.beginFrame(frameSize, kClear);
  r.setCamera(view(), projection(frameSize));
  r.setLighting({});

  glm::mat4 model = glm::translate(glm::mat4(1.0f), kCubePosition);
  // The matrix built last acts first: the cube is tilted about x, then turned by cubeAngle about
  // the vertical axis, then moved to its place.
  model = glm::rotate(model, cubeAngle, glm::vec3(0, 1, 0));
  model = glm::rotate(model, 0.35f, glm::vec3(1, 0, 0));
  MeshMaterial cubeMaterial;
  cubeMaterial.colour = kCubeColour;
  cubeMaterial.texture = &checker_;
  r.drawMesh(cube_, model, cubeMaterial);
  // Additive blending sums colours, so the particles need no sorting by depth.
  r.drawParticles(particles_, nullptr, BlendMode::Additive);

  Quad2D quad;
  quad.position = kQuad.position;
  quad.size = kQuad.size;
  quad.texture = &quadTexture_;
  r.drawQuad(quad);

  Quad2D bar;
  bar.position = kBar.position;
  bar.size = kBar.size;
  bar.colour = {0.1f, 0.3f, 0.1f, 1.0f};
  r.drawQuad(bar);
  // The same rectangle again, over the dark full-length one: a fill of 0.7 covers 448 of its 640
  // pixels and leaves the rest showing as the track.
  bar.colour = {0.2f, 0.9f, 0.3f, 1.0f};
  bar.fill = FillMode::Horizontal;
  bar.fillAmount = kBarFill;
  r.drawQuad(bar);

  Quad2D ring;
  ring.position = kRing.position;
  ring.size = kRing.size;
  ring.texture = &ring_;
  ring.colour = {1.0f, 0.85f, 0.1f, 1.0f};
  ring.fill = FillMode::Radial360;
  ring.fillAmount = kRingFill;
  r.drawQuad(ring);

  Quad2D panel;  // half-transparent panel behind the titles
  panel.position = {kTextChinese.position.x, kTextChinese.position.y};
  // Spans all three text rectangles, from the bottom of the Chinese one to the top of the Latin
  // one: 610 + 80 - 430 = 260 pixels high.
  panel.size = {kTextLatin.size.x, kTextLatin.position.y + kTextLatin.size.y - kTextChinese.position.y};
  panel.colour = {0.0f, 0.0f, 0.0f, 0.5f};
  r.drawQuad(panel);

  TextStyle style;
  style.size = 64.0f;
  style.horizontal = HAlign::Centre;
  style.vertical = VAlign::Middle;
  text.draw(r, "Darts", kTextLatin.position, kTextLatin.size, style);
  style.colour = {1.0f, 0.8f, 0.3f, 1.0f};
  text.draw(r, "Дартс", kTextCyrillic.position, kTextCyrillic.size, style);
  style.colour = {0.5f, 1.0f, 0.6f, 1.0f};
  text.draw(r, "飞镖", kTextChinese.position, kTextChinese.size, style);
  r.endFrame();
}

}  // namespace desktop
