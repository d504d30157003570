#pragma once
// A tiny display font drawn from thick round-ended strokes, enough for the
// countdown and the player plates: digits 0 to 3, "ADEGLOPRY", "!" and space.

#include <string>

#include "Canvas.h"

namespace tools {

// Width of `text` in pixels at cap height `size` (letter spacing included).
float textWidth(const std::string& text, float size);

// Shape of `text` with its baseline's left end at `origin`, cap height `size`
// pixels and strokes `stroke` pixels wide. Unknown characters are skipped.
Sdf text(const std::string& text, Vec2 origin, float size, float stroke);

// The same, centred on `centre` (both ways, by cap height).
Sdf textCentred(const std::string& text, Vec2 centre, float size, float stroke);

}  // namespace tools
