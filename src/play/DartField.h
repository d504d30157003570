#pragma once
// One scoring field of the board. Its object name gives its kind by the
// first letter ("s" single, "d" double, "t" treble, "b" bull, "w" wire) and
// its whole score from the third character on ("t_60" scores 60, "d-16"
// 16; the second character is a free separator). At creation a field with a
// score registers its mesh with the menu manager, which lights it up when it
// suggests that score.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Behaviour.h"
#include "game/FieldType.h"

class DartField : public engine::Behaviour {
  ENGINE_BEHAVIOUR(DartField)
 public:
  using FieldType = ::FieldType;

  std::int32_t score = 0;                   // points of a dart in this field; 0 when the name has none
  FieldType fieldType = FieldType::SINGLE;  // from the name's first character

  // The kind a name's first character gives ("b", "s", "d", "t", "w"; case matters).
  static FieldType KindOfName(std::string_view name);
  // The name's points from its third character on, or none when that tail
  // is not a decimal 32-bit integer. Names shorter than 3 carry 0.
  static std::optional<std::int32_t> ScoreOfName(std::string_view name);
  // "SINGLE", "DOUBLE", ... as the enumeration spells it.
  static std::string_view FieldTypeName(FieldType type);

 protected:
  void OnCreate() override;
};
