/*
 * Declares the graphic's own fields first, then the text, size and alignment.
 */
#include "engine/Text.h"

#include "engine/Fields.h"

namespace engine {

void Text::DeclareFields(Fields& f) {
  Graphic::DeclareFields(f);
  f.Field("text", text);
  f.Field("fontSize", fontSize);
  f.Field("alignment", alignment);
}

}  // namespace engine
