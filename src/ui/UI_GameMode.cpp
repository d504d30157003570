/*
 * Turns a confirm into one of two GameMain calls by which highlight is on, handing over this
 * screen's object; without Main it does nothing.
 */
#include "ui/UI_GameMode.h"

#include "engine/Fields.h"
#include "match/GameMain.h"

void UI_GameMode::DeclareFields(engine::Fields& f) {
  f.Field("Main", Main);
  f.Field("ButtonSingleSelect", ButtonSingleSelect);
  f.Field("ButtonTwoSelect", ButtonTwoSelect);
  f.Field("ButtonSingle", ButtonSingle);
  f.Field("ButtonTwo", ButtonTwo);
}

void UI_GameMode::ConfirmButton() {
  if (!Main) return;
  if (Choice().FirstSelected())
    Main->OnClickSinglePlayerButton(&object());
  else
    Main->OnClickTwoPlayerButton(&object());
}
