#pragma once
// The mode choice: single player or two players; confirming opens the
// chosen mode's tutorial.

#include "engine/Image.h"
#include "engine/Ref.h"
#include "ui/TwoWayChoice.h"
#include "ui/UI_Base.h"

class GameMain;

class UI_GameMode : public UI_Base {
  ENGINE_BEHAVIOUR(UI_GameMode)
 public:
  engine::Ref<GameMain> Main;
  engine::Ref<engine::Image> ButtonSingleSelect;  // enabled: single player selected
  engine::Ref<engine::Image> ButtonTwoSelect;     // enabled: two players selected
  engine::Ref<engine::Image> ButtonSingle;        // the buttons themselves; the code leaves them alone
  engine::Ref<engine::Image> ButtonTwo;

  void DeclareFields(engine::Fields& f) override;
  void LeftButton() override { Choice().Toggle(); }
  void RightButton() override { Choice().Toggle(); }
  void ConfirmButton() override;
  void SelectOption(std::int32_t index) override { Choice().Select(index); }

 private:
  TwoWayChoice Choice() const { return {ButtonSingleSelect, ButtonTwoSelect}; }
};
