#pragma once
// The dartboard: the parent of every scoring field. When it first becomes
// active it makes each direct child a field (a DartField, which reads its
// kind and points from the child's name, then the scrolling-texture effect
// of the field highlight). Grandchildren are not fields.

#include <string_view>

#include "engine/Behaviour.h"

class DartBoard : public engine::Behaviour {
  ENGINE_BEHAVIOUR(DartBoard)
 public:
  // The scrolling-texture effect added to every field, made by type name so
  // the board needs no menu code; none is added while it is not registered.
  static constexpr std::string_view kFieldEffectType = "UVFlowEffect";

 protected:
  void OnFirstActive() override;
};
