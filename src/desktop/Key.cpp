/*
 * Maps SDL keycodes to Key values and Key values to names. Both directions lean on the order of
 * the Key enum, so a change to the enum must be matched here.
 */
#include "desktop/Key.h"

#include <SDL.h>

#include <array>

namespace desktop {

namespace {

// Indexed by Key value, so the order must match the enum; a name left out would shift all those
// after it.
constexpr std::array<std::string_view, KeyCount> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "escape", "return", "space", "backspace", "tab",
    "left", "right", "up", "down",
};

Key offset(Key first, int by) {
  return static_cast<Key>(static_cast<int>(first) + by);
}

}  // namespace

std::string_view keyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

Key keyFromSdl(std::int32_t code) {
  // Letters, digits and function keys are consecutive in both SDL and Key, so the distance carries
  // over: SDLK_c - SDLK_a = 2 gives Key::C.
  if (code >= SDLK_a && code <= SDLK_z) return offset(Key::A, code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return offset(Key::Num0, code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return offset(Key::F1, code - SDLK_F1);
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

}  // namespace desktop
