#pragma once
// The pause screen: continue the match, or leave it for the main menu. Its
// panel grows open; it closes at once.

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "ui/TwoWayChoice.h"
#include "ui/UI_Base.h"

class GameMain;

class UI_Pause : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Pause)
 public:
  engine::Ref<engine::Text> PlayerText;  // not used by the code
  engine::Ref<engine::Image> PauseBg;    // the panel that opens
  engine::Ref<GameMain> Main;
  engine::Ref<engine::Image> ButtonContinueSelect;
  engine::Ref<engine::Image> ButtonBackSelect;

  void DeclareFields(engine::Fields& f) override;
  void InitThisUI() override;
  void StartThisUI() override;
  void ExitThisUI() override { UI_Base::ExitThisUI(); }
  void LeftButton() override { Choice().Toggle(); }
  void RightButton() override { Choice().Toggle(); }
  void ConfirmButton() override;
  void SelectOption(std::int32_t index) override { Choice().Select(index); }

  engine::Sequence OpenAnim();

 private:
  TwoWayChoice Choice() const { return {ButtonContinueSelect, ButtonBackSelect}; }

  engine::vec3 AnimBgStartScale{1.0f, 0.0f, 1.0f};  // the designed scale, flat
  engine::vec3 AnimBgEndScale{1.0f};                // the designed scale
};
