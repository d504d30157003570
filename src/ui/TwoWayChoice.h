#pragma once
// The choice of a two-option screen (mode, pause, result): two selection
// marks of which exactly one is enabled. Which one is enabled when the game
// starts is the scene's; the selection stays from one opening to the next.

#include <cstdint>

#include "engine/Image.h"
#include "engine/Ref.h"

struct TwoWayChoice {
  engine::Ref<engine::Image> first;   // selection mark of the first option
  engine::Ref<engine::Image> second;  // selection mark of the second option

  bool FirstSelected() const { return first && first->enabled(); }

  // Left and right both toggle.
  void Toggle() { Select(FirstSelected() ? 1 : 0); }

  void Select(std::int32_t index) {
    if (first) first->SetEnabled(index == 0);
    if (second) second->SetEnabled(index != 0);
  }
};
