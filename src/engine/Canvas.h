#pragma once
// A canvas of 2D controls: the root control of a tree of controls (Control,
// Image, Text on its descendants), drawn over the 3D view by a camera that
// covers the whole screen. The canvas is scaled from a reference resolution
// like a phone engine's canvas scaler set to "scale with screen size": with
// match 0 it follows the screen's width, with 1 its height, in between a
// logarithmic blend; with expand the smaller of the two ratios, so that the
// whole reference rectangle shows on any screen shape. Its rectangle is the screen divided by that scale, with
// its pivot at the screen's centre.
//
// Draw order inside a canvas is the hierarchy's order (parents before their
// children, earlier siblings first), so later siblings and children lie on
// top; canvases draw by sortingOrder, then in the order they became live.

#include <vector>

#include "engine/Control.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

class Graphic;

class Canvas : public Control {
  ENGINE_BEHAVIOUR(Canvas)
 public:
  vec2 referenceResolution{1920.0f, 1080.0f};  // canvas units the layout is designed for
  float matchWidthOrHeight = 0.0f;             // 0 follows the width, 1 the height
  bool scaleWithScreenSize = true;             // false: one canvas unit is one pixel
  bool expand = false;                         // true: the smaller ratio, so the whole reference shows
  int sortingOrder = 0;                        // higher draws later (on top)
  Ref<Camera> worldCamera;                     // the camera that draws it; none: the screen

  void DeclareFields(Fields& f) override;

  Canvas* canvas() const override { return const_cast<Canvas*>(this); }
  bool isCanvas() const override { return true; }
  float scaleFactor() const;  // pixels per canvas unit
  vec2 pixelSize() const;     // pixels the canvas covers
  Rect rect() const override;
  ControlFrame frame() const override;

  // The graphics under a screen point, topmost first: live images and texts
  // that are raycast targets and whose rectangle holds the point. Clears
  // `hits` first; returns how many there are.
  int Raycast(vec2 screenPoint, std::vector<Graphic*>& hits) const;
  // The topmost of them, or none.
  Graphic* Topmost(vec2 screenPoint) const;

  // Every live canvas of the world in drawing order (sortingOrder, then the
  // order they became live). Clears `out` first.
  static void AllLive(World& world, std::vector<Canvas*>& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Walks the controls of a canvas in drawing order with their frames, skipping
// inactive objects and the subtrees of nested canvases (they draw on their
// own). visit(Control&, const ControlFrame&) is called for every control,
// live or not; callers test what they need.
template <class Visit>
void WalkControls(const SceneObject& parent, const ControlFrame& parentFrame, Visit&& visit);

template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit&& visit) {
  WalkControls(canvas.object(), canvas.frame(), visit);
}

template <class Visit>
void WalkControls(const SceneObject& parent, const ControlFrame& parentFrame, Visit&& visit) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    const SceneObject& child = *parent.Child(i);
    if (!child.activeInHierarchy() || child.isDestroyed()) continue;
    Control* control = child.Get<Control>();
    if (!control) {
      WalkControls(child, parentFrame, visit);
      continue;
    }
    if (control->isCanvas()) continue;  // a nested canvas draws on its own
    const ControlFrame f = control->FrameIn(parentFrame);
    visit(*control, f);
    WalkControls(child, f, visit);
  }
}

}  // namespace engine
