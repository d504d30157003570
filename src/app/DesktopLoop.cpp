#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/ArView.h"
#include "app/BodyLink.h"
#include "app/FrameTimes.h"
#include "app/GameWorld.h"
#include "app/Loops.h"
#ifdef __EMSCRIPTEN__
#include "app/PoseInbox.h"
#endif
#include "desktop/AudioDevice.h"
#include "desktop/CameraPicture.h"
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

#ifndef __EMSCRIPTEN__
// A window whose swap does not wait for the display (no vsync) still never
// runs faster than this, so it leaves the processor to others.
constexpr double kShortestFrame = 1.0 / 240.0;  // seconds
#endif
// The longest step one frame of a window takes, however long it was away.
constexpr float kLongestStep = 0.1f;  // seconds
// Anti-aliasing samples per pixel: as asked, else 4 on a graphics card and
// none on a software renderer (Mesa's llvmpipe shades every sample there: a
// frame costs five times as much).
int MsaaSamples(const Options& options, const std::string& glRenderer) {
  if (options.msaa >= 0) return options.msaa;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (glRenderer.find(software) != std::string::npos) return 0;
  return 4;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

#ifndef __EMSCRIPTEN__
// Where the window was to open, for messages: "DISPLAY=:99".
std::string DisplayName() {
  if (Set("WAYLAND_DISPLAY") && !Set("DISPLAY")) return std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
  if (Set("DISPLAY")) return std::string("DISPLAY=") + std::getenv("DISPLAY");
  return "the display SDL_VIDEODRIVER chose";
}
#endif

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

const char* const kNoDisplayMessage =
    "darts: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
    "  Render without one:   darts --offscreen --frames 120 --screenshot darts.png\n"
    "  Or run with no image: darts --headless --frames 120\n"
    "  (or set SDL_VIDEODRIVER to choose SDL's video driver yourself)\n";

const char* const kDisplayGoneMessage =
    "darts: no display server answered at %s, so the window cannot open.\n"
    "  Start the display server, or point DISPLAY at one that runs.\n"
    "  Render without one:   darts --offscreen --frames 120 --screenshot darts.png\n"
    "  Or run with no image: darts --headless --frames 120\n";

bool DisplayAvailable() { return Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

namespace {

// Everything a run in a window keeps from one frame to the next. In the
// browser it outlives RunDesktop: the page calls Frame() once per display
// frame, so nothing of it may live on RunDesktop's stack.
struct DesktopRun {
  Options options;
  bool offscreen = false;
  std::string error;
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<desktop::Renderer> renderer;
  std::unique_ptr<desktop::TextRenderer> text;
  std::unique_ptr<desktop::AudioDevice> audio;
  engine::ManualClock fixedClock;  // offscreen runs step a fixed delta; their real time moves with it
  std::unique_ptr<engine::World> world;
  std::unique_ptr<desktop::SceneRenderer> scene;
  std::unique_ptr<desktop::SceneAudio> sound;
  // The body options (the webcam and its picture); they go before the world and the window.
  std::unique_ptr<BodyLink> body;
  std::unique_ptr<desktop::CameraPicture> picture;
  std::vector<std::uint8_t> jpeg;
  std::uint64_t pageCameraSeen = 0;  // the page's camera pictures taken (in the browser)
  ArView arView;
  FrameTimes times;
  Clock::time_point processStart;
  struct {  // seconds from the process's start until each was ready
    double window = 0, drawing = 0, renderer = 0, sound = 0, world = 0, firstFrame = 0;
  } startUp;
  std::vector<int> drawCalls;  // each frame's, for --stats
  int frame = 0;
  bool shot = false;
  // --screenshot-at: pictures at chosen game times instead of the last frame.
  std::vector<float> shotTimes;
  std::size_t nextShot = 0;
  int exitCode = 0;
  Clock::time_point previous{};

  bool Save(const std::string& file) {
    if (renderer->readPixels().savePng(file, error)) {
      engine::Log::Info("darts: wrote " + file);
      return true;
    }
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return false;
  }
  bool Screenshot() {
    shot = true;
    return Save(options.screenshot);
  }

  // One frame; false when the run is over (quit, its frame count reached,
  // or a screenshot that failed: exitCode says).
  bool Frame() {
    if (options.frames >= 0 && frame >= options.frames) return false;
    const Clock::time_point start = Clock::now();
    if (frame > 0) times.Add(Seconds(start - previous));
    float delta = offscreen || frame == 0 ? 1.0f / options.fps : static_cast<float>(Seconds(start - previous));
    // A page hidden in the background gets no frames: coming back is not a
    // jump of the whole time away.
    delta = std::min(delta, kLongestStep);
    previous = start;

    // 1. Events become this frame's input state.
    const desktop::FrameInput& in = window->pump();
    if (in.quitRequested) return false;
    world->SetScreenSize(in.size.x, in.size.y);
    desktop::feedInput(in, world->input());
    // 2. Per-frame steps, timed sequences and tweens.
    if (offscreen) fixedClock.Advance(delta);
    world->Step(delta);
    // 3. Render (the newest camera picture behind the scene), 4. audio.
    if (body->TakePicture(jpeg)) picture->update(jpeg);
#ifdef __EMSCRIPTEN__
    // In the browser the page reads the camera; none when it went away.
    if (const CameraFrame* p = PoseInbox::Instance().TakePicture(pageCameraSeen)) {
      if (p->width > 0 && options.cameraView) {
        picture->updateRgba(p->rgba.data(), p->width, p->height);
      } else {
        picture->clear();
      }
    }
#endif
    scene->setBackdrop(picture->valid() ? std::optional(picture->backdrop(in.size)) : std::nullopt);
    arView.Show(*world, picture->valid());
    scene->render(*world, in.size);
    if (options.stats) drawCalls.push_back(scene->stats().render.drawCalls);
    sound->sync(*world);
    // Screenshots are read before the swap, while the frame is still there.
    for (; nextShot < shotTimes.size() && world->time().time + 1e-6 >= shotTimes[nextShot]; ++nextShot) {
      if (!Save(ScreenshotName(options.screenshot, shotTimes[nextShot]))) {
        exitCode = 1;
        return false;
      }
    }
    if (!options.screenshot.empty() && shotTimes.empty() && frame + 1 == options.frames && !Screenshot()) {
      exitCode = 1;
      return false;
    }
    // Every picture asked for is written: a run with no frame count ends.
    if (!shotTimes.empty() && nextShot == shotTimes.size() && options.frames < 0) return false;
    // 5. Present; with vsync the swap paces the loop.
    window->swap();
    if (frame == 0) startUp.firstFrame = Seconds(Clock::now() - processStart);
    renderer->setBackBufferAge(window->backBufferAge());
    if (offscreen) {
      renderer->finish();  // nothing waits for a display: the frame's time is its drawing
      // A live camera runs in real time: offscreen frames keep its pace.
      const double spent = Seconds(Clock::now() - start);
      const double step = 1.0 / options.fps;
      if (options.body == BodySource::Camera && spent < step)
        std::this_thread::sleep_for(std::chrono::duration<double>(step - spent));
    } else {
#ifndef __EMSCRIPTEN__
      // (In the browser the page paces the frames.)
      // The scene's target frame rate, if it sets one below the guard's.
      const int target = world->targetFrameRate();
      const double shortest = target > 0 ? std::max(kShortestFrame, 1.0 / target) : kShortestFrame;
      const double spent = Seconds(Clock::now() - start);
      if (spent < shortest) std::this_thread::sleep_for(std::chrono::duration<double>(shortest - spent));
#endif
    }
    ++frame;
    if (options.frames >= 0 && frame == options.frames) times.Add(Seconds(Clock::now() - start));
    return true;
  }

  // After the last frame: the screenshot of a run that ended early, the figures.
  int Finish() {
    if (exitCode != 0) return exitCode;
    // Quit early, no frame count, or no frames: the scene as it stands now.
    if (!options.screenshot.empty() && !shot) {
      scene->render(*world, window->drawableSize());
      if (!Screenshot()) return 1;
    }
    if (options.stats) {
      std::printf("darts: start to first frame %.1f ms; ready from the start: window %.1f, renderer %.1f, "
                  "fonts %.1f, sound %.1f, scene %.1f\n",
                  startUp.firstFrame * 1e3, startUp.window * 1e3, startUp.drawing * 1e3, startUp.renderer * 1e3,
                  startUp.sound * 1e3, startUp.world * 1e3);
      std::printf("darts: %s\n", times.Summary().c_str());
      if (!drawCalls.empty()) {
        std::sort(drawCalls.begin(), drawCalls.end());
        std::printf("darts: draw calls a frame: median %d, most %d\n", drawCalls[drawCalls.size() / 2],
                    drawCalls.back());
      }
    }
    return 0;
  }
};

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* run) {
  auto* r = static_cast<DesktopRun*>(run);
  if (r->Frame()) return;
  emscripten_cancel_main_loop();
  const int code = r->Finish();
  engine::Log::Info("darts: the run is over (exit code " + std::to_string(code) + ")");
}
#endif

}  // namespace

int RunDesktop(const Options& options, Clock::time_point processStart) {
  bool offscreen = options.mode == Mode::Offscreen;
#ifndef __EMSCRIPTEN__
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
#else
  offscreen = false;  // the page's canvas is the display
#endif

  auto run = std::make_unique<DesktopRun>();
  DesktopRun& r = *run;
  r.processStart = processStart;
  r.options = options;
  r.offscreen = offscreen;
  std::string& error = r.error;
  desktop::WindowOptions windowOptions;
  windowOptions.fullscreen = options.fullscreen && !offscreen;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  r.window = desktop::Window::open(windowOptions, error);
  if (!r.window) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    if (!offscreen) std::fputs("  Without a display, run darts --offscreen or --headless (see darts --help).\n", stderr);
    return 1;
  }
#ifndef __EMSCRIPTEN__
  if (!offscreen && r.window->videoDriver() == "offscreen") {
    // SDL found no display server where DISPLAY points and fell back to
    // drawing offscreen: nobody would see the window.
    if (options.frames < 0) {
      std::fprintf(stderr, kDisplayGoneMessage, DisplayName().c_str());
      return 2;
    }
    engine::Log::Warning("darts: no display server answered at " + DisplayName() + ": running offscreen");
    offscreen = true;
    r.offscreen = true;
  }
#endif
  r.startUp.window = Seconds(Clock::now() - processStart);
  r.renderer = desktop::Renderer::create(error, MsaaSamples(options, r.window->glRenderer()));
  r.startUp.drawing = Seconds(Clock::now() - processStart);
  r.text = r.renderer ? desktop::TextRenderer::create(error) : nullptr;
  if (!r.text) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 1;
  }
  r.startUp.renderer = Seconds(Clock::now() - processStart);
  r.audio = std::make_unique<desktop::AudioDevice>();
  if (r.audio->available()) {
    engine::Log::Info("darts: " + r.audio->status());
  } else {
    engine::Log::Warning("darts: " + r.audio->status());
  }

  r.startUp.sound = Seconds(Clock::now() - processStart);
  const glm::ivec2 size = r.window->drawableSize();
  r.world = OpenWorld(options, size.x, size.y, error, offscreen ? &r.fixedClock : nullptr);
  if (!r.world) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 2;
  }
  engine::Log::Info("darts: scene \"" + options.scene + "\" in " + (offscreen ? "an offscreen " : "a ") +
                    std::to_string(size.x) + "x" + std::to_string(size.y) + " window (" + r.window->videoDriver() +
                    ", " + r.window->glRenderer() + ")" +
                    (options.frames >= 0 ? " for " + std::to_string(options.frames) + " frames" : ""));

  // SDL turns Ctrl-C into a quit event, so the run ends normally and the
  // camera's browser is stopped with the rest.
  r.startUp.world = Seconds(Clock::now() - processStart);
  r.body = BodyLink::Connect(*r.world, options);
  r.picture = std::make_unique<desktop::CameraPicture>();
  r.scene = std::make_unique<desktop::SceneRenderer>(*r.renderer, *r.text);
  r.sound = std::make_unique<desktop::SceneAudio>(*r.audio);
  r.shotTimes = options.screenshotAt;
  if (options.stats) r.drawCalls.reserve(1 << 16);
  std::sort(r.shotTimes.begin(), r.shotTimes.end());
  if (!r.shotTimes.empty()) r.shot = true;

#ifdef __EMSCRIPTEN__
  // The page calls a frame at the display's rate; the run lives on in it.
  emscripten_set_main_loop_arg(&BrowserFrame, run.release(), 0, false);
  return 0;
#else
  while (r.Frame()) {
  }
  return r.Finish();
#endif
}

}  // namespace app
