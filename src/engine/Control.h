#pragma once
// A control of a canvas of 2D controls: a rectangle laid out inside its parent
// control's rectangle (or the canvas's) by anchors, a pivot, an anchored
// position and a size, then scaled about its pivot by its object's local
// scale (x and y), which scales its children too. Controls are not rotated.
//
//   anchors   anchorMin and anchorMax name points of the parent's rectangle
//             as fractions, (0, 0) its bottom-left and (1, 1) its top-right;
//             together they stick the control to that point, apart they
//             stretch it with the parent.
//   size      (anchorMax - anchorMin) x the parent's size + sizeDelta.
//   position  the pivot (a fraction of the control's own rectangle) sits
//             anchoredPosition away from the anchors' reference point (the
//             point at the pivot's fractions between the two anchors).
//
// Units are canvas units; the canvas turns them into screen pixels ((0, 0)
// at the bottom-left). The object's transform position and rotation are not
// used for controls; its localScale is. Objects without a control between
// two controls pass the layout through unchanged.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

// Where a control's own space lies on the screen: screen = offset + scale * local,
// local measured from the control's pivot in its own (unscaled) units.
struct ControlFrame {
  vec2 offset{0.0f};  // pixels: the pivot on the screen
  vec2 scale{1.0f};   // pixels per local unit
  Rect rect;          // the control's rectangle in its own units, relative to the pivot
  Rect ScreenRect() const { return Rect::FromCorners(ToScreen(rect.min), ToScreen(rect.max)); }
  vec2 ToScreen(vec2 local) const { return offset + scale * local; }
};

class Control : public Behaviour {
  ENGINE_BEHAVIOUR(Control)
 public:
  vec2 anchorMin{0.5f};         // fractions of the parent's rectangle
  vec2 anchorMax{0.5f};         // fractions of the parent's rectangle
  vec2 pivot{0.5f};             // fractions of its own rectangle
  vec2 anchoredPosition{0.0f};  // canvas units, pivot from the anchors' reference point
  vec2 sizeDelta{100.0f};       // canvas units, size beyond the anchors' span

  void DeclareFields(Fields& f) override;

  // The canvas this control belongs to (the nearest at or above it), or none.
  virtual Canvas* canvas() const;
  // What kind of control it is, without a cast per control on every walk.
  virtual bool isCanvas() const { return false; }
  virtual Graphic* graphic() { return nullptr; }  // an image or a text
  // The nearest control above it (a canvas counts), or none.
  Control* parentControl() const;

  vec2 size() const { return rect().size(); }  // canvas units, before scaling
  virtual Rect rect() const;                   // own units, relative to the pivot
  // The pivot's position relative to the parent's pivot, in the parent's
  // units; setting it moves anchoredPosition.
  vec2 localPosition() const;
  void SetLocalPosition(vec2 position);
  vec3 localScale() const;                 // the object's transform scale
  void SetLocalScale(vec3 scale);

  // Resolved placement on the screen, in pixels.
  virtual ControlFrame frame() const;
  Rect ScreenRect() const { return frame().ScreenRect(); }
  // Where the pivot is on the screen (pixels). This is the control's place
  // for rules that follow it from frame to frame (its transform's position
  // does not move with the layout).
  vec2 screenPosition() const { return frame().offset; }
  vec2 LocalToScreenPoint(vec2 local) const { return frame().ToScreen(local); }
  // The point of its own space (relative to the pivot) under a screen point.
  // False when the control is scaled to nothing.
  bool ScreenToLocalPoint(vec2 screen, vec2& local) const;

  // The frame of this control inside a parent frame (rectangle and placement).
  ControlFrame FrameIn(const ControlFrame& parent) const;
};

// A screen point to a local point of a control, through the camera that
// draws its canvas (none: the canvas covers the whole screen). False when
// the control is scaled to nothing or the camera cannot see the point.
bool ScreenPointToLocalPoint(const Control& control, vec2 screenPoint, const Camera* camera, vec2& localPoint);

}  // namespace engine
