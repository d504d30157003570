#pragma once
// Which player throws (stored as a 32-bit integer).

#include <cstdint>

enum class PlayerIndex : std::int32_t { Player_1 = 0, Player_2 = 1 };
