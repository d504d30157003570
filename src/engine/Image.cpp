/*
 * Resolves the image's sprite from its resource path and works out which part of a rectangle is
 * filled. The member functions hand the resolved screen rectangle and the limited fill amount to
 * the static FilledPart and FilledAt, which hold all the geometry. Both limit the amount again, so
 * callers with their own rectangle may pass any finite amount.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/Fields.h"
#include "engine/SpriteSheet.h"

namespace engine {

void Image::DeclareFields(Fields& f) {
  Graphic::DeclareFields(f);
  std::string path;
  // When no path is given the sprite stays as it was; an empty path clears it.
  if (f.ResourcePath("sprite", path)) {
    if (path.empty()) {
      sprite = nullptr;
    } else if (const auto hash = path.find('#'); hash != std::string::npos) {
      // "SpriteAtlas/ButtonAtlas#hand3" splits at the first '#' into the sheet
      // "SpriteAtlas/ButtonAtlas" and the sprite "hand3". A sheet that doesn't load and a name it
      // lacks end in the same failure.
      const auto sheet = f.resources().Load<SpriteSheet>(std::string_view(path).substr(0, hash));
      sprite = sheet ? sheet->GetSprite(std::string_view(path).substr(hash + 1)) : nullptr;
      if (!sprite) f.Fail("sprite", "no sprite '" + path + "'");
    } else {
      sprite = f.resources().Load<Sprite>(path);
      if (!sprite && f.resources().FirstMissingReport<Sprite>(path))
        f.Warn("sprite", "no picture \"" + path + "\" (missing or broken); the image shows its colour alone");
    }
  }
  f.Field("fillMethod", fillMethod);
  f.Field("fillAmount", fillAmount);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  anchorMax = anchorMin;
  sizeDelta = sprite->size();
}

Rect Image::FilledScreenRect() const { return FilledPart(ScreenRect(), fillMethod, fill()); }

bool Image::IsFilledAt(vec2 screenPoint) const { return FilledAt(ScreenRect(), fillMethod, fill(), screenPoint); }

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// Angle of a point of the square [-1, 1]^2 clockwise from 12 o'clock, 0..2pi.
float ClockAngle(vec2 q) {
  // x comes before y here, so the angle is 0 at +y and grows towards +x: (1, 0) gives pi/2, while
  // (-1, 0) gives -pi/2 and is shifted to 3pi/2.
  float a = std::atan2(q.x, q.y);
  return a < 0.0f ? a + kTurn : a;
}

}  // namespace

Rect Image::FilledPart(const Rect& rect, FillMethod method, float amount) {
  amount = Clamp01(amount);
  if (method == FillMethod::None || amount >= 1.0f) return rect;
  if (amount <= 0.0f) return {rect.center(), rect.center()};
  switch (method) {
    case FillMethod::Horizontal:
      return {rect.min, {rect.min.x + rect.width() * amount, rect.max.y}};
    case FillMethod::Vertical:
      return {rect.min, {rect.max.x, rect.min.y + rect.height() * amount}};
    case FillMethod::Radial360: {
      // The pie inside the square [-1, 1]^2 is a polygon: the centre, 12
      // o'clock, the corners it sweeps past and the point where its edge
      // leaves the square. Its bounds, mapped back onto the rectangle.
      const float sweep = amount * kTurn;
      // The bounds start with the two points every pie has, the centre and 12 o'clock. An amount
      // of 0.5 adds the corners (1, 1) and (1, -1) and the edge point (0, -1), which gives the
      // right half.
      vec2 lo(0.0f), hi(0.0f, 1.0f);
      const vec2 corners[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};  // 45, 135, 225, 315 degrees
      for (const vec2& c : corners)
        if (ClockAngle(c) < sweep) {
          lo = glm::min(lo, c);
          hi = glm::max(hi, c);
        }
      vec2 edge(std::sin(sweep), std::cos(sweep));
      // Dividing by the larger component moves the point from the unit circle out to the square's
      // border: 30 degrees turns (0.5, 0.87) into (0.58, 1).
      edge /= std::max(std::abs(edge.x), std::abs(edge.y));
      lo = glm::min(lo, edge);
      hi = glm::max(hi, edge);
      const vec2 half = rect.size() * 0.5f;
      return {rect.center() + lo * half, rect.center() + hi * half};
    }
    case FillMethod::None:
      break;
  }
  return rect;
}

bool Image::FilledAt(const Rect& rect, FillMethod method, float amount, vec2 point) {
  if (!rect.Contains(point)) return false;
  amount = Clamp01(amount);
  if (method == FillMethod::None || amount >= 1.0f) return true;
  if (amount <= 0.0f) return false;
  if (method == FillMethod::Radial360) {
    const vec2 half = rect.size() * 0.5f;
    // A pie needs the angle test, as FilledPart gives only its bounds. Dividing by the half size
    // puts the corner of a 200 by 100 rectangle at 45 degrees, matching the sweep used there.
    return ClockAngle((point - rect.center()) / half) <= amount * kTurn;
  }
  return FilledPart(rect, method, amount).Contains(point);
}

}  // namespace engine
