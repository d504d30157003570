#pragma once
// The game's menus; the value is also the menu's index in the menu
// manager's list. Max means no menu.

#include <cstdint>

enum class MenuIdentifier : std::int32_t {
  Main = 0,
  GameMode = 1,
  SwitchPlayer = 2,
  End = 3,
  Playing = 4,
  Tutorial = 5,
  TutorialModeOne = 6,
  TutorialModeTwo = 7,
  Pause = 8,
  ScoreCollect = 9,
  Ready = 10,
  Max = 11,
};
