#pragma once
// Input state of the current frame: keys pressed this frame, released this
// frame and held; touches with phases. The mouse acts as a touch. The app (or
// a test) feeds events between frames; BeginFrame ages the phases.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, F1, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0.0f};       // screen pixels, (0, 0) at the bottom left
  vec2 deltaPosition{0.0f};  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  static constexpr int kMouseFinger = -1;  // finger id of the mouse's touch

  InputState() { touches_.reserve(10); }

  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }

  std::size_t touchCount() const { return touches_.size(); }
  const Touch& GetTouch(std::size_t index) const { return touches_[index]; }

  // Feeding, between frames. BeginFrame starts a new frame: it forgets the
  // keys pressed and released last frame, drops ended touches and turns
  // began and moved touches into stationary ones.
  void BeginFrame();
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TouchDown(int fingerId, vec2 position);
  void TouchMove(int fingerId, vec2 position);
  void TouchUp(int fingerId, vec2 position);
  void MouseDown(vec2 position) { TouchDown(kMouseFinger, position); }
  void MouseMove(vec2 position) { TouchMove(kMouseFinger, position); }
  void MouseUp(vec2 position) { TouchUp(kMouseFinger, position); }
  void Clear();

  vec2 mousePosition() const { return mouse_; }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  Touch* FindTouch(int fingerId);

  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};
  std::array<bool, kKeys> released_{};
  std::vector<Touch> touches_;
  vec2 mouse_{0.0f};
};

}  // namespace engine
