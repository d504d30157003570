/*
 * Pops a tutorial picture open and shrinks it away, in two named sequences that use the scales
 * noted by InitThisUI. The base exit waits inside CloseAnim, so a new opening stops that sequence
 * first.
 */
#include "ui/UI_Tutorial.h"

#include "engine/Fields.h"
#include "tween/Tween.h"

void UI_Tutorial::DeclareFields(engine::Fields& f) { f.Field("TutorialImage", TutorialImage); }

void UI_Tutorial::InitThisUI() {
  AnimBgStartScale = engine::vec3(0.0f);
  // Read before OpenAnim shrinks the picture; read afterwards, the target scale would be 0.
  if (TutorialImage) AnimBgEndScale = TutorialImage->localScale();
}

void UI_Tutorial::StartThisUI() {
  StopSequence("CloseAnim");  // opened again while closing: it stays open
  UI_Base::StartThisUI();
  StartSequence("OpenAnim", OpenAnim());
}

void UI_Tutorial::ExitThisUI() { StartSequence("CloseAnim", CloseAnim()); }

engine::Sequence UI_Tutorial::OpenAnim() {
  if (!TutorialImage) co_return;
  // Tweens from an interrupted close would go on pulling scale and alpha to 0 against the opening.
  tween::KillTweensOf(*TutorialImage);
  TutorialImage->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
  TutorialImage->SetLocalScale(AnimBgStartScale);
  tween::Scale(*TutorialImage, AnimBgEndScale, 0.6f).SetEase(tween::Ease::OutBack);
  tween::Alpha(*TutorialImage, 1.0f, 0.6f);
}

engine::Sequence UI_Tutorial::CloseAnim() {
  if (TutorialImage) {
    tween::Scale(*TutorialImage, engine::vec3(0.0f), 0.5f);
    tween::Alpha(*TutorialImage, 0.0f, 0.2f);
  }
  // Hidden before the shrinking has finished.
  co_await engine::WaitSeconds{0.2f};
  UI_Base::ExitThisUI();
}
