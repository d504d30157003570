#pragma once
// Marks a control of a menu screen as one of its options for the mouse and
// fingers: the menu manager finds it under the pointer, selects `option`
// on the screen above it when touched or hovered, and confirms it when
// released over it.

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

class MenuOption : public engine::Behaviour {
  ENGINE_BEHAVIOUR(MenuOption)
 public:
  std::int32_t option = 0;  // 0 the screen's first option, 1 its second

  void DeclareFields(engine::Fields& f) override { f.Field("option", option); }
};
