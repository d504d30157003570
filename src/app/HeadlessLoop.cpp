#include <chrono>
#include <cstdio>
#include <string>

#include "app/FrameTimes.h"
#include "app/GameWorld.h"
#include "app/Loops.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace app {

int RunHeadless(const Options& options) {
  std::string error;
  engine::ManualClock clock;  // real time moves with the fixed frame step
  auto world = OpenWorld(options, options.width, options.height, error, &clock);
  if (!world) {
    std::fprintf(stderr, "darts: %s\n", error.c_str());
    return 2;
  }
  engine::Log::Info("darts: scene \"" + options.scene + "\" running headless" +
                    (options.frames >= 0 ? " for " + std::to_string(options.frames) + " frames" : ""));
  const float delta = 1.0f / options.fps;
  FrameTimes times;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world->input().BeginFrame();
    clock.Advance(delta);
    world->Step(delta);
    times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (options.stats) std::printf("darts: %s\n", times.Summary().c_str());
  return 0;
}

}  // namespace app
