/*
 * Shows the next player's name on a panel and runs its opening and closing as two named sequences.
 * OnEnable writes the text, StartThisUI starts OpenAnim and ExitThisUI starts CloseAnim. Closing
 * is deferred: the base exit runs at the end of CloseAnim, so opening again has to stop that
 * sequence first or it would still close the screen.
 */
#include "ui/UI_SwitchPlayer.h"

#include <string>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "l10n/Localization.h"
#include "play/PlayerController.h"
#include "tween/Tween.h"
#include "ui/PanelAnimation.h"

void UI_SwitchPlayer::DeclareFields(engine::Fields& f) {
  f.Field("PlayerText", PlayerText);
  f.Field("SwitchBg", SwitchBg);
}

void UI_SwitchPlayer::InitThisUI() { DesignedScales(SwitchBg.get(), AnimBgStartScale, AnimBgEndScale); }

void UI_SwitchPlayer::OnEnable() {
  // The current player is still the one whose turn has ended: name the next.
  PlayerController* player = PlayerController::Instance();
  // Without a PlayerController player 1 counts as current, so the text ends in " 2".
  const PlayerIndex current = player ? player->GetCurrentPlayerIndex() : PlayerIndex::Player_1;
  if (PlayerText)
    PlayerText->text = l10n::Localization::Of(world()).Translate("PlayerText") +
                       (current == PlayerIndex::Player_1 ? " 2" : " 1");
  // Whole literals: the hand-over's opening allocates nothing.
  engine::Log::Info(current == PlayerIndex::Player_1 ? "PlayerController.PlayerIndexPlayer_1"
                                                     : "PlayerController.PlayerIndexPlayer_2");
}

void UI_SwitchPlayer::StartThisUI() {
  StopSequence("CloseAnim");  // opened again while closing: it stays open
  UI_Base::StartThisUI();
  StartSequence("OpenAnim", OpenAnim());
}

void UI_SwitchPlayer::ExitThisUI() { StartSequence("CloseAnim", CloseAnim()); }

engine::Sequence UI_SwitchPlayer::OpenAnim() {
  if (SwitchBg) GrowOpen(*SwitchBg, AnimBgStartScale, AnimBgEndScale.y, 0.6f, tween::Ease::OutElastic);
  co_return;
}

engine::Sequence UI_SwitchPlayer::CloseAnim() {
  if (SwitchBg) ShrinkClosed(*SwitchBg, 0.5f, 0.5f);
  // The wait runs even without a SwitchBg, so the screen stays up equally long with or without a
  // panel.
  co_await engine::WaitSeconds{0.5f};
  UI_Base::ExitThisUI();
}
