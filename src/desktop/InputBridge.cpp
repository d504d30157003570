#include "desktop/InputBridge.h"

namespace desktop {

engine::Key engineKey(Key key) {
  using E = engine::Key;
  if (key >= Key::A && key <= Key::Z)
    return static_cast<E>(static_cast<int>(E::A) + (static_cast<int>(key) - static_cast<int>(Key::A)));
  if (key >= Key::Num0 && key <= Key::Num9)
    return static_cast<E>(static_cast<int>(E::Num0) + (static_cast<int>(key) - static_cast<int>(Key::Num0)));
  switch (key) {
    case Key::Escape: return E::Escape;
    case Key::Return: return E::Return;
    case Key::Space: return E::Space;
    case Key::Backspace: return E::Backspace;
    case Key::Tab: return E::Tab;
    case Key::Left: return E::Left;
    case Key::Right: return E::Right;
    case Key::Up: return E::Up;
    case Key::Down: return E::Down;
    case Key::F1: return E::F1;
    case Key::F11: return E::F11;
    case Key::F12: return E::F12;
    default: return E::None;
  }
}

void feedInput(const FrameInput& frame, engine::InputState& input) {
  input.BeginFrame();
  for (std::size_t k = 1; k < KeyCount; ++k) {
    const auto key = static_cast<Key>(k);
    const bool pressed = frame.pressed.has(key);
    const bool released = frame.released.has(key);
    if (!pressed && !released) continue;
    const engine::Key e = engineKey(key);
    if (e == engine::Key::None) continue;
    if (frame.held.has(key)) {
      // Still down at the end of the frame: any release came first.
      if (released) input.KeyUp(e);
      input.KeyDown(e);
    } else {
      // Up at the end: a tap within the frame is a press and a release.
      if (pressed) input.KeyDown(e);
      input.KeyUp(e);
    }
  }

  bool mouseTouch = false;
  for (const Touch& t : frame.touches) {
    const int finger = t.fromMouse ? engine::InputState::kMouseFinger : t.fingerId;
    mouseTouch = mouseTouch || t.fromMouse;
    switch (t.phase) {
      case TouchPhase::Began: input.TouchDown(finger, t.position); break;
      case TouchPhase::Moved: input.TouchMove(finger, t.position); break;
      case TouchPhase::Ended: input.TouchUp(finger, t.position); break;
      case TouchPhase::Stationary: break;
    }
  }
  // A hovering mouse is no touch, but the game may still read where it is.
  if (!mouseTouch) input.MouseMove(frame.mousePosition);
}

}  // namespace desktop
