// A frame of the RenderTest scene (scenes/RenderTest.json: a lit cube, a
// textured quad, a particle burst, a canvas with an image, a radially filled
// ring and texts in three scripts) as darts runs it offscreen at 1280x720:
// the world's step, the scene renderer and audio sync on a silent device,
// waited for with glFinish. Mesa's software renderer; LP_NUM_THREADS sets
// its cores.
#include "desktop/AudioDevice.h"
#include "desktop/Renderer.h"
#include "desktop/SceneAudio.h"
#include "desktop/SceneRenderer.h"
#include "desktop/TextRenderer.h"
#include "desktop/Window.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void BM_RenderTestSceneFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string error;
  auto window = desktop::Window::open({}, error);
  auto renderer = window ? desktop::Renderer::create(error) : nullptr;
  auto text = renderer ? desktop::TextRenderer::create(error) : nullptr;
  if (!text) {
    state.SkipWithError(error.c_str());
    return;
  }
  desktop::AudioDevice audio;
  {
    engine::World world;
    if (!world.LoadScene("RenderTest").ok) {
      state.SkipWithError("scenes/RenderTest.json does not load");
      return;
    }
    desktop::SceneRenderer scene(*renderer, *text);
    desktop::SceneAudio sound(audio);
    const glm::ivec2 size = window->drawableSize();
    for (int i = 0; i < 3; ++i) {  // the driver compiles its shaders on first use
      scene.render(world, size);
      renderer->finish();
    }
    for (auto _ : state) {
      world.input().BeginFrame();
      world.Step(1.0f / 60.0f);
      scene.render(world, size);
      sound.sync(world);
      renderer->finish();
    }
  }
  text.reset();
  renderer.reset();
}
BENCHMARK(BM_RenderTestSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
