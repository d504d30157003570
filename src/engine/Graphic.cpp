/*
 * Passes on the control's own fields first, then its colour and hit flag.
 */
#include "engine/Graphic.h"

#include "engine/Fields.h"

namespace engine {

void Graphic::DeclareFields(Fields& f) {
  Control::DeclareFields(f);
  f.Field("color", color);
  f.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
