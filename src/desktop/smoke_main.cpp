// Renders the smoke scene once in an offscreen window and writes it to a PNG:
//   desktop_smoke [out.png]     (default desktop_smoke.png)
// Runs with no display: SDL's offscreen driver is chosen unless
// SDL_VIDEODRIVER is already set.
#include "desktop/AudioDevice.h"
#include "desktop/Renderer.h"
#include "desktop/SmokeScene.h"
#include "desktop/TextRenderer.h"
#include "desktop/Window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "desktop_smoke.png";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  desktop::WindowOptions options;
  options.title = "Darts smoke";
  auto window = desktop::Window::open(options, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "video: %s, GL: %s\n", window->videoDriver().c_str(), window->glRenderer().c_str());
  auto renderer = desktop::Renderer::create(error);
  auto text = renderer ? desktop::TextRenderer::create(error) : nullptr;
  auto scene = text ? desktop::SmokeScene::create(error) : nullptr;
  if (!scene) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const desktop::AudioDevice audio;
  std::fprintf(stderr, "%s\n", audio.status().c_str());

  window->pump();
  scene->draw(*renderer, *text, window->drawableSize());
  if (!renderer->readPixels().savePng(out, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  window->swap();
  std::fprintf(stderr, "wrote %s\n", out.c_str());
  return 0;
}
