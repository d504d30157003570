// The functions the page calls: pause and resume when the tab goes to the
// background and back, and each camera frame's landmarks from the pose
// model's worker. Built into the browser's game only.

#include <emscripten.h>

#include <string>

#include "app/PoseInbox.h"
#include "engine/Log.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void darts_pause(int paused) {
  if (paused != 0) {
    emscripten_pause_main_loop();
    engine::Log::Info("darts: paused (the page is in the background)");
  } else {
    emscripten_resume_main_loop();
    engine::Log::Info("darts: resumed");
  }
}

// values: count floats in the game's memory (see PoseInbox); 0 for nobody.
EMSCRIPTEN_KEEPALIVE int darts_pose_landmarks(const float* values, int count, float aspect, double capturedAtMs) {
  app::PoseInbox& inbox = app::PoseInbox::Instance();
  const bool ok = inbox.Post(values, count, aspect, capturedAtMs);
  const std::uint64_t n = inbox.Latest().number;
  if (ok && (n == 1 || n % 300 == 0)) {
    engine::Log::Info("darts: camera pose frames: " + std::to_string(n) + (inbox.Latest().person ? " (a person)" : " (nobody)"));
  }
  return ok ? 1 : 0;
}

}  // extern "C"
