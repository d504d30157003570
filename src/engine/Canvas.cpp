/*
 * Sizes a canvas from the screen, finds the graphics under a screen point and lists the live
 * canvases in drawing order. pixelSize() feeds scaleFactor(), and both feed rect() and frame();
 * the frame is the root from which WalkCanvas resolves the frames of the controls below. Hit tests
 * compare screen pixels with those resolved rectangles, so they follow the same scale and order as
 * drawing.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/Graphic.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void Canvas::DeclareFields(Fields& f) {
  // The canvas's own rectangle follows the screen: no layout fields.
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("scaleWithScreenSize", scaleWithScreenSize);
  f.Field("expand", expand);
  f.Field("sortingOrder", sortingOrder);
  f.Field("worldCamera", worldCamera);
}

vec2 Canvas::pixelSize() const {
  if (const Camera* cam = worldCamera.get())
    return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  return {static_cast<float>(world().screenWidth()), static_cast<float>(world().screenHeight())};
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return 1.0f;
  const vec2 screen = pixelSize();
  // Guards the divisions and logarithms below, and keeps the scale above zero because rect()
  // divides by it.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  // Expand: the whole reference fits, whatever the screen's shape.
  if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // Blend the two ratios in log space, so that halving one and doubling the
  // other at match 0.5 leaves the scale at 1.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float t = Clamp01(matchWidthOrHeight);
  // With a 1920x1080 reference on a 3840x1080 screen the logs are 1 and 0; match 0.5 gives 2^0.5,
  // about 1.41, where expand would give 1.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Rect Canvas::rect() const {
  // A 3840x2160 screen at scale 2 gives 1920x1080 units, so the rectangle runs from (-960, -540)
  // to (960, 540).
  const vec2 size = pixelSize() / scaleFactor();
  return {-size * 0.5f, size * 0.5f};
}

ControlFrame Canvas::frame() const {
  ControlFrame f;
  f.scale = vec2(scaleFactor());
  // The canvas's origin is its centre, so unit (0, 0) has to land on the middle pixel.
  f.offset = pixelSize() * 0.5f;
  f.rect = rect();
  return f;
}

int Canvas::Raycast(vec2 screenPoint, std::vector<Graphic*>& hits) const {
  hits.clear();
  WalkCanvas(*this, [&](Control& c, const ControlFrame& f) {
    Graphic* g = c.graphic();
    if (g && g->isDrawn() && g->raycastTarget && f.ScreenRect().Contains(screenPoint)) hits.push_back(g);
  });
  std::reverse(hits.begin(), hits.end());  // drawn last is on top
  return static_cast<int>(hits.size());
}

Graphic* Canvas::Topmost(vec2 screenPoint) const {
  Graphic* top = nullptr;
  WalkCanvas(*this, [&](Control& c, const ControlFrame& f) {
    Graphic* g = c.graphic();
    // Later controls overwrite earlier ones, so the last one drawn wins without a list being
    // filled. The condition has to stay the same as in Raycast, or the two would disagree about
    // the top graphic.
    if (g && g->isDrawn() && g->raycastTarget && f.ScreenRect().Contains(screenPoint)) top = g;
  });
  return top;
}

void Canvas::AllLive(World& world, std::vector<Canvas*>& out) {
  const auto& live = world.Service<LiveList<Canvas>>().items();
  // Sorts a copy: the shared live list keeps the order of becoming live, which decides between
  // equal sortingOrder values.
  out.assign(live.begin(), live.end());
  // Insertion sort: stable, allocates nothing, and canvases are few.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

void Canvas::OnEnable() { world().Service<LiveList<Canvas>>().Add(this); }
void Canvas::OnDisable() { world().Service<LiveList<Canvas>>().Remove(this); }

}  // namespace engine
