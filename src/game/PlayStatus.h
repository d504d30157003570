#pragma once
// The player's status (stored as a 32-bit integer).

#include <cstdint>

enum class PlayStatus : std::int32_t {
  Wait = 0,          // no match running; menus
  Start = 1,         // playing: aiming and throwing allowed
  Pause = 2,
  SwitchPlayer = 3,  // two players: hand-over to the other player
  Ready = 4,         // aiming shown, throwing not yet allowed
};
