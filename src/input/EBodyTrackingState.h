#pragma once
// Where the player stands, as the distance notifier shows it.

#include <cstdint>

enum class EBodyTrackingState : std::int32_t {
  eBS_Normal = 0,
  eBS_TooClose = 1,
  eBS_TooFar = 2,
  eBS_TooRight = 3,
  eBS_TooLeft = 4,
  eBS_LostTracking = 5,
};
