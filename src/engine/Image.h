#pragma once
// An image control: a sprite (none: a plain rectangle of its colour) tinted by
// its colour, optionally filled only in part:
//   None        the whole rectangle
//   Horizontal  from the left edge, fillAmount of the width
//   Vertical    from the bottom edge, fillAmount of the height
//   Radial360   a pie from 12 o'clock, clockwise; 0.25 reaches 3 o'clock.
//               Angles are measured across the rectangle as if it were square.
// In scene files the sprite is a resource path: a picture ("UI/Tutorial/confirm")
// or a sprite of a sheet, "<sheet path>#<sprite name>" ("SpriteAtlas/ButtonAtlas#hand3").

#include <cstdint>
#include <memory>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace engine {

enum class FillMethod : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image : public Graphic {
  ENGINE_BEHAVIOUR(Image)
 public:
  std::shared_ptr<const Sprite> sprite;    // none: plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;                 // 0..1 (limited when read)

  void DeclareFields(Fields& f) override;

  float fill() const { return Clamp01(fillAmount); }
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  // Sizes the control to the sprite's native size in pixels (as canvas
  // units), joining the anchors at anchorMin. Nothing without a sprite.
  void SetNativeSize();

  // The screen rectangle that holds the filled part (pixels); of zero size
  // at the rectangle's centre when nothing is filled.
  Rect FilledScreenRect() const;
  // Whether the filled part covers a screen point.
  bool IsFilledAt(vec2 screenPoint) const;

  // The same for a rectangle already resolved (the draw list uses these).
  static Rect FilledPart(const Rect& rect, FillMethod method, float amount);
  static bool FilledAt(const Rect& rect, FillMethod method, float amount, vec2 point);
};

}  // namespace engine
