#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameTimes.h"
#include "app/GameWorld.h"
#include "app/Loops.h"
#include "desktop/AudioDevice.h"
#include "desktop/InputBridge.h"
#include "desktop/Renderer.h"
#include "desktop/SceneAudio.h"
#include "desktop/SceneRenderer.h"
#include "desktop/TextRenderer.h"
#include "desktop/Window.h"
#include "engine/Log.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A window whose swap does not wait for the display (no vsync) still never
// runs faster than this, so it leaves the processor to others.
constexpr double kShortestFrame = 1.0 / 240.0;  // seconds

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

const char* const kNoDisplayMessage =
    "darts: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
    "  Render without one:   darts --offscreen --frames 120 --screenshot darts.png\n"
    "  Or run with no image: darts --headless --frames 120\n"
    "  (or set SDL_VIDEODRIVER to choose SDL's video driver yourself)\n";

bool DisplayAvailable() { return Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int RunDesktop(const Options& options) {
  bool offscreen = options.mode == Mode::Offscreen;
  if (!offscreen && !DisplayAvailable()) {
    // A run of so many frames is a script's: it gets its frames offscreen.
    // One until quit is someone wanting to play: tell them what to run.
    if (options.frames < 0) {
      std::fputs(kNoDisplayMessage, stderr);
      return 2;
    }
    engine::Log::Warning("darts: no display (DISPLAY and WAYLAND_DISPLAY are not set): running offscreen");
    offscreen = true;
  }
  if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  std::string error;
  desktop::WindowOptions windowOptions;
  windowOptions.fullscreen = options.fullscreen && !offscreen;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  auto window = desktop::Window::open(windowOptions, error);
  if (!window) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    if (!offscreen) std::fputs("  Without a display, run darts --offscreen or --headless (see darts --help).\n", stderr);
    return 1;
  }
  auto renderer = desktop::Renderer::create(error);
  auto text = renderer ? desktop::TextRenderer::create(error) : nullptr;
  if (!text) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 1;
  }
  desktop::AudioDevice audio;
  if (audio.available()) {
    engine::Log::Info("darts: " + audio.status());
  } else {
    engine::Log::Warning("darts: " + audio.status());
  }

  const glm::ivec2 size = window->drawableSize();
  // Offscreen runs step a fixed delta; their real time moves with it.
  engine::ManualClock fixedClock;
  auto world = OpenWorld(options, size.x, size.y, error, offscreen ? &fixedClock : nullptr);
  if (!world) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 2;
  }
  engine::Log::Info("darts: scene \"" + options.scene + "\" in " + (offscreen ? "an offscreen " : "a ") +
                    std::to_string(size.x) + "x" + std::to_string(size.y) + " window (" + window->videoDriver() +
                    ", " + window->glRenderer() + ")" +
                    (options.frames >= 0 ? " for " + std::to_string(options.frames) + " frames" : ""));

  desktop::SceneRenderer scene(*renderer, *text);
  desktop::SceneAudio sound(audio);
  bool shot = false;
  auto save = [&](const std::string& file) {
    if (renderer->readPixels().savePng(file, error)) {
      engine::Log::Info("darts: wrote " + file);
      return true;
    }
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return false;
  };
  auto screenshot = [&] {
    shot = true;
    return save(options.screenshot);
  };
  // --screenshot-at: pictures at chosen game times instead of the last frame.
  std::vector<float> shotTimes = options.screenshotAt;
  std::sort(shotTimes.begin(), shotTimes.end());
  std::size_t nextShot = 0;
  if (!shotTimes.empty()) shot = true;

  FrameTimes times;
  const float fixedDelta = 1.0f / options.fps;
  Clock::time_point previous{};
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    const Clock::time_point start = Clock::now();
    if (frame > 0) times.Add(Seconds(start - previous));
    const float delta = offscreen || frame == 0 ? fixedDelta : static_cast<float>(Seconds(start - previous));
    previous = start;

    // 1. Events become this frame's input state.
    const desktop::FrameInput& in = window->pump();
    if (in.quitRequested) break;
    world->SetScreenSize(in.size.x, in.size.y);
    desktop::feedInput(in, world->input());
    // 2. Per-frame steps, timed sequences and tweens.
    if (offscreen) fixedClock.Advance(delta);
    world->Step(delta);
    // 3. Render, 4. audio.
    scene.render(*world, in.size);
    sound.sync(*world);
    // Screenshots are read before the swap, while the frame is still there.
    for (; nextShot < shotTimes.size() && world->time().time + 1e-6 >= shotTimes[nextShot]; ++nextShot)
      if (!save(ScreenshotName(options.screenshot, shotTimes[nextShot]))) return 1;
    if (!options.screenshot.empty() && shotTimes.empty() && frame + 1 == options.frames && !screenshot()) return 1;
    // Every picture asked for is written: a run with no frame count ends.
    if (!shotTimes.empty() && nextShot == shotTimes.size() && options.frames < 0) break;
    // 5. Present; with vsync the swap paces the loop.
    window->swap();
    if (offscreen) {
      renderer->finish();  // nothing waits for a display: the frame's time is its drawing
    } else {
      // The scene's target frame rate, if it sets one below the guard's.
      const int target = world->targetFrameRate();
      const double shortest = target > 0 ? std::max(kShortestFrame, 1.0 / target) : kShortestFrame;
      const double spent = Seconds(Clock::now() - start);
      if (spent < shortest) std::this_thread::sleep_for(std::chrono::duration<double>(shortest - spent));
    }
    if (options.frames >= 0 && frame + 1 == options.frames) times.Add(Seconds(Clock::now() - start));
  }

  // Quit early, no frame count, or no frames: the scene as it stands now.
  if (!options.screenshot.empty() && !shot) {
    scene.render(*world, window->drawableSize());
    if (!screenshot()) return 1;
  }
  if (options.stats) std::printf("darts: %s\n", times.Summary().c_str());
  return 0;
}

}  // namespace app
