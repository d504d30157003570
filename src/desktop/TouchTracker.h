#pragma once

#include "desktop/FrameInput.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace desktop {

// Turns raw contact reports (down, move, up) into phone-style touches with
// phases per frame. A contact that goes down and up within one frame still
// shows Began in that frame and Ended in the next, so a quick click is never
// lost. Contacts are keyed by the caller (device and finger, or the mouse).
class TouchTracker {
public:
  void down(std::int64_t key, glm::vec2 position, bool fromMouse);  // pixels, y up
  void move(std::int64_t key, glm::vec2 position);                   // ignored if key is not down
  void up(std::int64_t key, glm::vec2 position);                     // ignored if key is not down
  void cancelAll();                                                  // ends every live contact (focus lost)

  // Writes this frame's touches (fingerId order) and starts the next frame.
  void endFrame(std::vector<Touch>& out);

  bool active() const { return !contacts_.empty(); }

private:
  struct Contact {
    std::int64_t key = 0;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 lastReported{0.0f};
    bool fromMouse = false;
    bool began = false;    // went down since the last frame
    bool released = false; // went up since the last frame
    bool done = false;     // its Ended phase was reported
  };

  Contact* find(std::int64_t key);
  int freeFingerId() const;

  std::vector<Contact> contacts_;  // live contacts, plus ended ones until reported
};

}  // namespace desktop
