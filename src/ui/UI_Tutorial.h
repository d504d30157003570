#pragma once
// A tutorial page (the menu gestures, or the rules of a mode): its picture
// pops open, and shrinks away when the player confirms.

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "ui/UI_Base.h"

class UI_Tutorial : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Tutorial)
 public:
  engine::Ref<engine::Image> TutorialImage;  // the picture that pops open

  void DeclareFields(engine::Fields& f) override;
  void InitThisUI() override;
  void StartThisUI() override;
  void ExitThisUI() override;

  engine::Sequence OpenAnim();
  engine::Sequence CloseAnim();

 private:
  engine::vec3 AnimBgStartScale{0.0f};
  engine::vec3 AnimBgEndScale{1.0f};  // the designed scale
};
