/*
 * Keeps a control's wide placement from creation and writes either that or the tall one on
 * enabling and on every frame, so a turned screen is followed without an event.
 */
#include "ui/PlaceByScreenShape.h"

#include "engine/Control.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void PlaceByScreenShape::DeclareFields(engine::Fields& f) {
  f.Field("TallAnchor", TallAnchor);
  f.Field("TallPosition", TallPosition);
}

void PlaceByScreenShape::OnCreate() {
  // The scene's own placement is the wide one; it is read before any change.
  const engine::Control* control = object().Get<engine::Control>();
  if (!control) return;
  wideAnchorMin_ = control->anchorMin;
  wideAnchorMax_ = control->anchorMax;
  widePivot_ = control->pivot;
  widePosition_ = control->anchoredPosition;
  captured_ = true;
}

void PlaceByScreenShape::Apply() {
  engine::Control* control = object().Get<engine::Control>();
  // Without a captured wide placement nothing is written, as the member defaults would move the
  // control to the centre.
  if (!control || !captured_) return;
  // A square screen counts as wide.
  const bool tall = world().screenHeight() > world().screenWidth();
  control->anchorMin = tall ? TallAnchor : wideAnchorMin_;
  control->anchorMax = tall ? TallAnchor : wideAnchorMax_;
  control->pivot = tall ? TallAnchor : widePivot_;
  control->anchoredPosition = tall ? TallPosition : widePosition_;
}
