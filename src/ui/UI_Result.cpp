/*
 * Fills the result screen for the mode just played and sends a confirm to GameMain, to continue or
 * to go back. ShowPlayResult sets the panels and headers of both modes on each call, so nothing
 * from an earlier result stays visible. A mode other than 0 or 1 leaves the screen as it was.
 */
#include "ui/UI_Result.h"

#include <string>

#include "engine/Fields.h"
#include "match/GameMain.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void UI_Result::DeclareFields(engine::Fields& f) {
  f.Field("PlayMode1InfoText", PlayMode1InfoText);
  f.Field("PlayMode1Info", PlayMode1Info);
  f.Field("PlayMode2Info", PlayMode2Info);
  f.Field("PlayMode2Info_Winner1", PlayMode2Info_Winner1);
  f.Field("PlayMode2Info_Winner2", PlayMode2Info_Winner2);
  f.Field("HeaderWinnerWin", HeaderWinnerWin);
  f.Field("HeaderWinnerTie", HeaderWinnerTie);
  f.Field("Main", Main);
  f.Field("ButtonContinueSelect", ButtonContinueSelect);
  f.Field("ButtonBackSelect", ButtonBackSelect);
}

void UI_Result::ConfirmButton() {
  if (!Main) return;
  if (Choice().FirstSelected())
    Main->OnClickContinueButton(&object());
  else
    Main->OnClickBackButton(&object());
}

void UI_Result::ShowPlayResult(std::int32_t playMode, std::int32_t player1_score, std::int32_t player2_score) {
  if (playMode == 1) {
    Show(PlayMode2Info_Winner1, false);
    Show(PlayMode2Info_Winner2, false);
    Show(PlayMode1Info, false);
    Show(PlayMode2Info, true);
    Show(HeaderWinnerWin, true);
    Show(HeaderWinnerTie, false);
    // The scores are points still to score, so the lower one wins: 0 against 40 shows player 1 as
    // the winner.
    if (player1_score < player2_score) {
      Show(PlayMode2Info_Winner1, true);
    } else if (player2_score < player1_score) {
      Show(PlayMode2Info_Winner2, true);
    } else {
      // On equal scores both winner objects stay hidden from above, and the tie header replaces
      // the win header.
      Show(HeaderWinnerWin, false);
      Show(HeaderWinnerTie, true);
    }
  } else if (playMode == 0) {
    Show(PlayMode2Info_Winner1, false);
    Show(PlayMode2Info_Winner2, false);
    // No winner or tie header over a single player's points, whatever the
    // last two-player match left showing.
    Show(HeaderWinnerWin, false);
    Show(HeaderWinnerTie, false);
    Show(PlayMode1Info, true);
    Show(PlayMode2Info, false);
    // A single player's result uses only player1_score; player2_score is ignored.
    if (PlayMode1InfoText) PlayMode1InfoText->text = std::to_string(player1_score);
  }
}
