#pragma once

#include "desktop/FrameInput.h"

#include "engine/Input.h"

namespace desktop {

// The engine key a window key stands for; None for keys the engine's input
// state does not list (F2 to F10).
engine::Key engineKey(Key key);

// Turns one pumped frame of window input into the engine's input state:
// starts the engine's input frame, then feeds the keys pressed and released
// this frame and every touch by its phase (Began -> down, Moved -> move,
// Ended -> up; Stationary needs nothing). The mouse's touch becomes the
// engine's mouse touch (finger InputState::kMouseFinger); with no button
// down the mouse position is still passed on.
void feedInput(const FrameInput& frame, engine::InputState& input);

}  // namespace desktop
