/*
 * Runs the score panel as two timed sequences: opening stretches the background and then brings
 * the number in, while closing shrinks the one, fades the other and hides the object last.
 * UpdateScore only stores the number's colour and OpenAnim applies it, so the score has to be set
 * before the screen opens.
 */
#include "ui/UI_CollectScore.h"

#include <string>

#include "engine/Fields.h"
#include "engine/World.h"
#include "l10n/Localization.h"
#include "tween/Tween.h"
#include "ui/PanelAnimation.h"
#include "ui/UIManager.h"

void UI_CollectScore::DeclareFields(engine::Fields& f) {
  f.Field("ScoreText", ScoreText);
  f.Field("ScoreLeftText", ScoreLeftText);
  f.Field("ScoreBg", ScoreBg);
}

void UI_CollectScore::InitThisUI() {
  DesignedScales(ScoreBg.get(), AnimBgStartScale, AnimBgEndScale);
  if (!ScoreText) return;
  AnimTextEndPos = ScoreText->anchoredPosition;
  AnimTextStartPos = AnimTextEndPos + engine::vec2(25.0f, 0.0f);
}

void UI_CollectScore::UpdateScore(std::int32_t newScore, bool bBomb) {
  if (ScoreText)
    ScoreText->text = bBomb ? "0 (" + l10n::Localization::Of(world()).Translate("BombText") + ")"
                            : std::to_string(newScore);
  UIManager* ui = UIManager::Instance();
  if (ScoreLeftText) ScoreLeftText->text = std::to_string(ui ? ui->GetCurrentPlayerScore() : 0);
  // Both colours have alpha 0: OpenAnim starts the number invisible and tweens only its alpha to
  // 1.
  ScoreTextColor = bBomb ? engine::Color{1.0f, 0.0f, 0.0f, 0.0f} : engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
}

void UI_CollectScore::StartThisUI() {
  StopSequence("CloseAnim");  // opened again while closing: it stays open
  UI_Base::StartThisUI();
  StartSequence("OpenAnim", OpenAnim());
}

void UI_CollectScore::ExitThisUI() { StartSequence("CloseAnim", CloseAnim()); }

engine::Sequence UI_CollectScore::OpenAnim() {
  if (ScoreBg) GrowOpen(*ScoreBg, AnimBgStartScale, AnimBgEndScale.y, 0.6f, tween::Ease::OutElastic);
  if (ScoreText) {
    // A fade left over from a closing would go on pulling the alpha to 0 after the reset below.
    tween::KillTweensOf(*ScoreText);
    ScoreText->anchoredPosition = AnimTextStartPos;
    ScoreText->color = ScoreTextColor;
  }
  co_await engine::WaitSeconds{0.4f};
  if (!ScoreText) co_return;
  tween::AnchoredPosition(*ScoreText, AnimTextEndPos, 0.4f);
  tween::Alpha(*ScoreText, 1.0f, 0.5f);
}

engine::Sequence UI_CollectScore::CloseAnim() {
  if (ScoreBg) ShrinkClosed(*ScoreBg, 0.6f, 0.4f);
  if (ScoreText) tween::Alpha(*ScoreText, 0.0f, 0.2f);
  // The 0.2 s fade is over before the base exit deactivates the object and clears _IsUIDisplay.
  co_await engine::WaitSeconds{0.4f};
  UI_Base::ExitThisUI();
}
