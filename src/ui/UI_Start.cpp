/*
 * Passes a confirm, with the menu's own scene object, to the wired GameMain; without one nothing
 * happens.
 */
#include "ui/UI_Start.h"

#include "engine/Fields.h"
#include "match/GameMain.h"

void UI_Start::DeclareFields(engine::Fields& f) { f.Field("Main", Main); }

void UI_Start::ConfirmButton() {
  if (Main) Main->OnClickStartButton(&object());
}
