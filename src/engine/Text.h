#pragma once
// A text control: a UTF-8 string in a font size of canvas units, a colour and
// an alignment inside its rectangle. The text is not laid out here: the
// desktop layer draws it with its fonts.

#include <cstdint>
#include <string>

#include "engine/Graphic.h"

namespace engine {

// Where the text sits in its rectangle; values as scene files write them.
enum class TextAlignment : std::int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic {
  ENGINE_BEHAVIOUR(Text)
 public:
  std::string text;                                  // UTF-8
  float fontSize = 32.0f;                            // canvas units (em size)
  TextAlignment alignment = TextAlignment::UpperLeft;

  void DeclareFields(Fields& f) override;

  // 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
  int horizontal() const { return static_cast<int>(alignment) % 3; }
  int vertical() const { return static_cast<int>(alignment) / 3; }
};

}  // namespace engine
