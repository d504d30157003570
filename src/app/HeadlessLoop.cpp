#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "app/BodyLink.h"
#include "app/FrameTimes.h"
#include "app/GameWorld.h"
#include "app/Loops.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace app {
namespace {

// Ctrl-C and kill end the run between frames, so everything the game
// started (the camera's browser) is stopped and cleaned up on the way out.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) { stopRequested = 1; }

}  // namespace

int RunHeadless(const Options& options) {
  std::string error;
  engine::ManualClock clock;  // real time moves with the fixed frame step
  auto world = OpenWorld(options, options.width, options.height, error, &clock);
  if (!world) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 2;
  }
  const auto body = BodyLink::Connect(*world, options);
  stopRequested = 0;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::Log::Info("darts: scene \"" + options.scene + "\" running headless" +
                    (options.frames >= 0 ? " for " + std::to_string(options.frames) + " frames" : ""));
  const float delta = 1.0f / options.fps;
  FrameTimes times;
  for (int frame = 0; (options.frames < 0 || frame < options.frames) && !stopRequested; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world->input().BeginFrame();
    clock.Advance(delta);
    world->Step(delta);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.Add(spent);
    // A live camera runs in real time: the frames keep its pace.
    if (options.body == BodySource::Camera && spent < delta)
      std::this_thread::sleep_for(std::chrono::duration<double>(delta - spent));
  }
  if (options.stats) std::printf("darts: %s\n", times.Summary().c_str());
  return 0;
}

}  // namespace app
