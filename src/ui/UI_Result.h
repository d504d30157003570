#pragma once
// The result of a match: the points of a single-player match, or the winner
// (or a tie) of a two-player one; then play again or back to the main menu.

#include <cstdint>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "ui/TwoWayChoice.h"
#include "ui/UI_Base.h"

class GameMain;

class UI_Result : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Result)
 public:
  engine::Ref<engine::Text> PlayMode1InfoText;        // single player: the points scored
  engine::Ref<engine::SceneObject> PlayMode1Info;     // single-player panel
  engine::Ref<engine::SceneObject> PlayMode2Info;     // two-player panel
  engine::Ref<engine::SceneObject> PlayMode2Info_Winner1;
  engine::Ref<engine::SceneObject> PlayMode2Info_Winner2;
  engine::Ref<engine::SceneObject> HeaderWinnerWin;
  engine::Ref<engine::SceneObject> HeaderWinnerTie;
  engine::Ref<GameMain> Main;
  engine::Ref<engine::Image> ButtonContinueSelect;  // play again
  engine::Ref<engine::Image> ButtonBackSelect;      // back to the main menu

  void DeclareFields(engine::Fields& f) override;
  void LeftButton() override { Choice().Toggle(); }
  void RightButton() override { Choice().Toggle(); }
  void ConfirmButton() override;
  void SelectOption(std::int32_t index) override { Choice().Select(index); }

  // Scores count down to 0 in two-player play: the lower one wins.
  void ShowPlayResult(std::int32_t playMode, std::int32_t player1_score, std::int32_t player2_score);

 private:
  TwoWayChoice Choice() const { return {ButtonContinueSelect, ButtonBackSelect}; }
};
