/*
 * Works out a control's rectangle and its place on the screen by recursion: each query asks the
 * nearest control above for its own result, ending at the whole screen when there is none, then
 * applies anchors, pivot and scale. This code caches nothing, so a query sees the fields as they
 * stand and costs a walk up the tree. Rectangles stay unscaled; scale enters only through the
 * frames.
 */
#include "engine/Control.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void Control::DeclareFields(Fields& f) {
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  f.Field("anchoredPosition", anchoredPosition);
  f.Field("sizeDelta", sizeDelta);
}

Canvas* Control::canvas() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->Get<Canvas>()) return c;
  return nullptr;
}

Control* Control::parentControl() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (Control* c = o->Get<Control>()) return c;
  return nullptr;
}

namespace {

// The layout of a control inside its parent's rectangle (parent units, from
// the parent's pivot): its size and where its pivot sits.
struct Layout {
  vec2 size{0.0f};
  vec2 pivotPosition{0.0f};
};

// On one axis, a parent from -100 to 100 with anchors 0.25 and 0.75 gives lo -50 and hi 50;
// sizeDelta 20 makes the size 120, and pivot 0.5 lands at 0 plus anchoredPosition.
Layout Resolve(const Control& c, const Rect& parentRect) {
  const vec2 lo = parentRect.PointAt(c.anchorMin);
  const vec2 hi = parentRect.PointAt(c.anchorMax);
  Layout l;
  l.size = (hi - lo) + c.sizeDelta;
  l.pivotPosition = lo + (hi - lo) * c.pivot + c.anchoredPosition;
  return l;
}

// The frame for controls that belong to no canvas: the whole screen at one
// pixel per unit, pivot at its centre.
ControlFrame ScreenFrame(const World& world) {
  const vec2 size(static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight()));
  return {size * 0.5f, vec2(1.0f), {-size * 0.5f, size * 0.5f}};
}

}  // namespace

Rect Control::rect() const {
  const Control* parent = parentControl();
  const Rect parentRect = parent ? parent->rect() : ScreenFrame(world()).rect;
  const vec2 size = Resolve(*this, parentRect).size;
  // The pivot is the origin: size 100 with pivot 0.25 spans -25 to 75.
  return {-size * pivot, size * (vec2(1.0f) - pivot)};
}

vec2 Control::localPosition() const {
  const Control* parent = parentControl();
  return Resolve(*this, parent ? parent->rect() : ScreenFrame(world()).rect).pivotPosition;
}

// Resolve adds anchoredPosition unscaled, so adding the difference puts the pivot exactly there,
// whatever the anchors.
void Control::SetLocalPosition(vec2 position) { anchoredPosition += position - localPosition(); }

vec3 Control::localScale() const { return transform().localScale; }
void Control::SetLocalScale(vec3 scale) { transform().localScale = scale; }

ControlFrame Control::FrameIn(const ControlFrame& parent) const {
  const Layout l = Resolve(*this, parent.rect);
  ControlFrame f;
  f.offset = parent.ToScreen(l.pivotPosition);
  // Scales multiply down the chain, while rect below stays unscaled because ToScreen applies the
  // scale.
  f.scale = parent.scale * vec2(transform().localScale);
  f.rect = {-l.size * pivot, l.size * (vec2(1.0f) - pivot)};
  return f;
}

ControlFrame Control::frame() const {
  const Control* parent = parentControl();
  return FrameIn(parent ? parent->frame() : ScreenFrame(world()));
}

bool Control::ScreenToLocalPoint(vec2 screen, vec2& local) const {
  const ControlFrame f = frame();
  // Guards the division below; a mirrored (negative) scale still passes, and on failure local is
  // left untouched.
  if (std::abs(f.scale.x) < 1e-12f || std::abs(f.scale.y) < 1e-12f) return false;
  local = (screen - f.offset) / f.scale;
  return true;
}

bool ScreenPointToLocalPoint(const Control& control, vec2 screenPoint, const Camera* camera, vec2& localPoint) {
  vec2 point = screenPoint;
  if (camera) {
    // The canvas spans the camera's view: go through its viewport.
    const vec3 viewport = camera->ScreenToViewportPoint(vec3(screenPoint, 0.0f));
    if (!IsFinite(vec2(viewport))) return false;
    const World& w = control.world();
    // Viewport fractions become whole-screen pixels, the units frame() works in: 0.5 of a 1920
    // wide screen is 960.
    point = vec2(viewport) * vec2(static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight()));
  }
  return control.ScreenToLocalPoint(point, localPoint);
}

}  // namespace engine
