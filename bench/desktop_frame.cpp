// One frame of the desktop smoke scene (lit cube, particles, 2D quads, radial
// fill, text in three scripts) rendered offscreen at 1280x720 on Mesa's
// software rasteriser, waited for with glFinish.
#include "desktop/Renderer.h"
#include "desktop/SmokeScene.h"
#include "desktop/TextRenderer.h"
#include "desktop/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Offscreen {
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<desktop::Renderer> renderer;
  std::unique_ptr<desktop::TextRenderer> text;
  std::unique_ptr<desktop::SmokeScene> scene;
  std::string error;

  Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = desktop::Window::open({}, error);
    if (window) renderer = desktop::Renderer::create(error);
    if (renderer) text = desktop::TextRenderer::create(error);
    if (text) scene = desktop::SmokeScene::create(error);
  }
};

Offscreen& offscreen() {
  static Offscreen o;
  return o;
}

void BM_SmokeFrame(benchmark::State& state) {
  auto& o = offscreen();
  if (!o.scene) {
    state.SkipWithError(o.error.c_str());
    return;
  }
  for (auto _ : state) {
    o.scene->cubeAngle += 0.01f;
    o.scene->draw(*o.renderer, *o.text, o.window->drawableSize());
    glFinish();
  }
}
BENCHMARK(BM_SmokeFrame)->Unit(benchmark::kMillisecond);

// The same frame read back into memory, as the tests and PNG snapshots do.
void BM_SmokeFrameReadback(benchmark::State& state) {
  auto& o = offscreen();
  if (!o.scene) {
    state.SkipWithError(o.error.c_str());
    return;
  }
  for (auto _ : state) {
    o.scene->draw(*o.renderer, *o.text, o.window->drawableSize());
    benchmark::DoNotOptimize(o.renderer->readPixels());
  }
}
BENCHMARK(BM_SmokeFrameReadback)->Unit(benchmark::kMillisecond);

// A canvas-heavy frame: 300 quads and 40 labels over the cleared frame.
void BM_Canvas300Quads40Labels(benchmark::State& state) {
  auto& o = offscreen();
  if (!o.scene) {
    state.SkipWithError(o.error.c_str());
    return;
  }
  const glm::ivec2 size = o.window->drawableSize();
  desktop::TextStyle style;
  style.size = 24;
  for (auto _ : state) {
    o.renderer->beginFrame(size);
    desktop::Quad2D q;
    q.size = {60, 40};
    for (int i = 0; i < 300; ++i) {
      q.position = {static_cast<float>(i % 20) * 64.0f, static_cast<float>(i / 20) * 48.0f};
      q.colour = {0.2f, 0.4f, 0.8f, 0.8f};
      q.fill = i % 3 == 0 ? desktop::FillMode::Radial360 : desktop::FillMode::None;
      q.fillAmount = 0.7f;
      o.renderer->drawQuad(q);
    }
    for (int i = 0; i < 40; ++i) {
      const glm::vec2 at(static_cast<float>(i % 5) * 256.0f, static_cast<float>(i / 5) * 90.0f);
      o.text->draw(*o.renderer, i % 2 == 0 ? "Score 501" : "Дартс 飞镖", at, {256, 90}, style);
    }
    o.renderer->endFrame();
    glFinish();
  }
}
BENCHMARK(BM_Canvas300Quads40Labels)->Unit(benchmark::kMillisecond);

}  // namespace
