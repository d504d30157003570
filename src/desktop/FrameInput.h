#pragma once

#include "desktop/Key.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace desktop {

// Phase of a touch in one frame, as a phone reports it.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

// One finger (or the mouse acting as a finger) during one frame.
struct Touch {
  int fingerId = 0;               // small id, lowest free when the touch began; stays for its life
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // pixels, (0,0) = bottom-left of the window, y up
  glm::vec2 deltaPosition{0.0f};  // pixels moved since last frame, y up
  bool fromMouse = false;         // true for the mouse's left button acting as a touch
};

// What happened to the window and its input devices since the last pump.
struct FrameInput {
  KeySet pressed;   // keys that went down this frame (auto-repeat not counted)
  KeySet released;  // keys that went up this frame
  KeySet held;      // keys down at the end of the frame
  std::vector<Touch> touches;     // every live touch, in fingerId order
  glm::vec2 mousePosition{0.0f};  // pixels, bottom-left origin, y up, also when no button is down
  glm::ivec2 size{0};             // drawable size in pixels (the size screen positions refer to)
  bool resized = false;           // size changed this frame
  bool quitRequested = false;     // window closed, or Escape when the window is set to quit on it
};

}  // namespace desktop
