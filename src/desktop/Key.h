#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace desktop {

// The keys the game reads: letters, digits, the function keys and a few
// controls. Everything else arrives as Unknown and is ignored.
enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Return, Space, Backspace, Tab,
  Left, Right, Up, Down,
  Count
};

inline constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

// Lower-case name of a key as the engine's input state spells it:
// "a", "0", "f11", "escape", "return", "space", "backspace", "tab",
// "left", "right", "up", "down"; "" for Unknown.
std::string_view keyName(Key key);

// Key from an SDL keycode (SDL_Keycode is a 32-bit int); Unknown if the game
// does not read that key.
Key keyFromSdl(std::int32_t sdlKeycode);

// A set of keys, one bit per key.
class KeySet {
public:
  bool has(Key key) const { return bits_.test(index(key)); }
  void set(Key key, bool on = true) { if (key != Key::Unknown) bits_.set(index(key), on); }
  void clear() { bits_.reset(); }
  bool empty() const { return bits_.none(); }
  std::size_t count() const { return bits_.count(); }

private:
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  std::bitset<KeyCount> bits_;
};

}  // namespace desktop
