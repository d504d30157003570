/*
 * Grows the pause panel to its designed height on opening, and sends a confirm to GameMain as
 * either closing the pause or going back.
 */
#include "ui/UI_Pause.h"

#include "engine/Fields.h"
#include "match/GameMain.h"
#include "tween/Tween.h"
#include "ui/PanelAnimation.h"

void UI_Pause::DeclareFields(engine::Fields& f) {
  f.Field("PlayerText", PlayerText);
  f.Field("PauseBg", PauseBg);
  f.Field("Main", Main);
  f.Field("ButtonContinueSelect", ButtonContinueSelect);
  f.Field("ButtonBackSelect", ButtonBackSelect);
}

// Runs at creation, so both scales are set before the first opening uses them.
void UI_Pause::InitThisUI() { DesignedScales(PauseBg.get(), AnimBgStartScale, AnimBgEndScale); }

void UI_Pause::StartThisUI() {
  UI_Base::StartThisUI();
  StartSequence("OpenAnim", OpenAnim());
}

engine::Sequence UI_Pause::OpenAnim() {
  // Without a panel the screen simply appears.
  if (!PauseBg) co_return;
  GrowOpen(*PauseBg, AnimBgStartScale, AnimBgEndScale.y, 0.4f, tween::Ease::OutBack);
  co_return;
}

void UI_Pause::ConfirmButton() {
  if (!Main) return;
  if (Choice().FirstSelected())
    Main->OnClickClosePauseButton(&object());
  else
    Main->OnClickBackButton(&object());
}
