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
#include "ui/UIManager.h"

namespace app {
namespace {

using Steady = std::chrono::steady_clock;

// Ctrl-C and kill end the run between frames, so everything the game
// started (the camera's browser) is stopped and cleaned up on the way out.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) { stopRequested = 1; }

double Seconds(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Counts the matches that have ended: each time the result screen comes up.
// It looks the menus up once a scene, and never through UIManager::Instance(),
// which would make a manager in a scene that has none (the splash).
class MatchCounter {
 public:
  void Look(const engine::World& world) {
    if (!ui_ && world.sceneName() != searched_) {
      searched_ = world.sceneName();
      ui_ = world.FindFirst<UIManager>(true);
    }
    const bool onResult = ui_ && ui_->GetCurrentActiveUI() && ui_->GetCurrentMenuIdentifier() == MenuIdentifier::End;
    if (onResult && !wasOnResult_) ++ended_;
    wasOnResult_ = onResult;
  }
  int ended() const { return ended_; }

 private:
  engine::Ref<UIManager> ui_;
  std::string searched_;  // the scene last searched for the menus
  bool wasOnResult_ = false;
  int ended_ = 0;
};

}  // namespace

int RunHeadless(const Options& options, Steady::time_point processStart) {
  const float delta = 1.0f / options.fps;
  FrameTimes times;
  double firstFrameAt = 0.0;  // seconds from the start of the process to the first frame
  double loopSeconds = 0.0;   // wall time of the frames
  double gameSeconds = 0.0;   // game time they stepped
  {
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
    MatchCounter matches;
    const Steady::time_point loopStart = Steady::now();
    firstFrameAt = Seconds(processStart, loopStart);
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !stopRequested; ++frame) {
      const auto start = Steady::now();
      world->input().BeginFrame();
      clock.Advance(delta);
      world->Step(delta);
      if (options.matches > 0) {
        matches.Look(*world);
        if (matches.ended() >= options.matches) stopRequested = 1;
      }
      const auto end = Steady::now();
      const double spent = Seconds(start, end);
      times.Add(spent);
      // A live camera runs in real time: the frames keep its pace.
      if (options.body == BodySource::Camera && spent < delta)
        std::this_thread::sleep_for(std::chrono::duration<double>(delta - spent));
    }
    loopSeconds = Seconds(loopStart, Steady::now());
    gameSeconds = world->time().time;
  }  // the world goes before the process's time is taken: its teardown is part of the run
  if (options.stats) {
    const double processSeconds = Seconds(processStart, Steady::now());
    std::printf("darts: %s\n", times.Summary().c_str());
    std::printf("darts: start to first frame %.1f ms\n", firstFrameAt * 1000.0);
    std::printf("darts: simulated %.1f s of play in %.3f s: %.0fx real time (the whole process: %.3f s, %.0fx)\n",
                gameSeconds, loopSeconds, loopSeconds > 0.0 ? gameSeconds / loopSeconds : 0.0, processSeconds,
                processSeconds > 0.0 ? gameSeconds / processSeconds : 0.0);
  }
  return 0;
}

}  // namespace app
