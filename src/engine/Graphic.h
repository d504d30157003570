#pragma once
// A control that draws something (an image or a text): a colour with alpha,
// and whether it catches pointer hits. A disabled graphic neither draws nor
// catches hits, but still lays out its children.

#include "engine/Control.h"

namespace engine {

class Graphic : public Control {
  ENGINE_BEHAVIOUR(Graphic)
 public:
  Color color = Color::White();  // RGBA 0..1, times the sprite or the glyphs
  bool raycastTarget = true;     // found by Canvas::Raycast

  void DeclareFields(Fields& f) override;
  Graphic* graphic() override { return this; }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Draws and catches hits now: enabled, on an active object.
  bool isDrawn() const { return isActiveAndEnabled(); }
};

}  // namespace engine
