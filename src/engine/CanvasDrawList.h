#pragma once
// What the canvases show this frame, flattened for a renderer: every drawn
// image and text of every live canvas, in drawing order (canvases by
// sortingOrder, controls in hierarchy order), with its resolved screen
// rectangle. Collecting again reuses the lists, so a steady frame allocates
// nothing. Items point into the scene: use them before the scene changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Rect.h"
#include "engine/Text.h"

namespace engine {

class Canvas;
class World;

struct CanvasItem {
  enum class Kind : std::uint8_t { Image, Text };
  Kind kind = Kind::Image;
  const Canvas* canvas = nullptr;
  const Graphic* graphic = nullptr;  // the Image or Text
  Rect screenRect;                   // pixels, (0, 0) at the bottom-left
  Color color;                       // RGBA 0..1
  // Images.
  const Sprite* sprite = nullptr;    // none: a plain rectangle of the colour
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;           // 0..1
  // Texts.
  std::string_view text;             // UTF-8
  float fontSize = 0.0f;             // pixels (the canvas scale and the control's y scale applied)
  TextAlignment alignment = TextAlignment::UpperLeft;
};

class CanvasDrawList {
 public:
  void Collect(World& world);
  const std::vector<CanvasItem>& items() const { return items_; }

 private:
  std::vector<CanvasItem> items_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
