// The functions the page calls: pause and resume when the tab goes to the
// background and back, each camera frame's landmarks from the pose model's
// worker, the camera's picture for the AR view, and the camera's end. Built
// into the browser's game only.

#include <emscripten.h>

#include <cstdint>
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
// Returns 1 when the frame was taken, 0 when it was refused.
EMSCRIPTEN_KEEPALIVE int darts_pose_landmarks(const float* values, int count, float aspect, double capturedAtMs) {
  app::PoseInbox& inbox = app::PoseInbox::Instance();
  const bool ok = inbox.Post(values, count, aspect, capturedAtMs);
  const std::uint64_t n = inbox.Mailbox()->Posted();
  if (ok && (n == 1 || n % 300 == 0)) {
    engine::Log::Info("darts: camera pose frames: " + std::to_string(n) + (count > 0 ? " (a person)" : " (nobody)"));
  }
  if (!ok && (inbox.Refused() == 1 || inbox.Refused() % 300 == 0))
    engine::Log::Warning("darts: camera pose frames refused (not 33 landmarks of finite numbers): " +
                         std::to_string(inbox.Refused()));
  return ok ? 1 : 0;
}

// rgba: width*height*4 bytes in the game's memory, top row first; a
// width of 0 takes the picture away. Returns 1 when taken.
EMSCRIPTEN_KEEPALIVE int darts_camera_picture(const std::uint8_t* rgba, int width, int height) {
  return app::PoseInbox::Instance().PostPicture(rgba, width, height) ? 1 : 0;
}

// The camera has stopped for good (refused, missing, or gone mid-match).
EMSCRIPTEN_KEEPALIVE void darts_camera_stopped() { app::PoseInbox::Instance().End(); }

}  // extern "C"
