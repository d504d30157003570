#pragma once
// The hand-over between two players: names the player whose turn comes
// while the start camera waits for a confirm. Its panel springs open and
// folds away (the screen stays up 0.5 s after it is closed).

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "ui/UI_Base.h"

class UI_SwitchPlayer : public UI_Base {
  ENGINE_BEHAVIOUR(UI_SwitchPlayer)
 public:
  engine::Ref<engine::Text> PlayerText;  // "Player 2" after player 1's turn
  engine::Ref<engine::Image> SwitchBg;   // the panel that opens

  void DeclareFields(engine::Fields& f) override;
  void InitThisUI() override;
  void StartThisUI() override;
  void ExitThisUI() override;

  engine::Sequence OpenAnim();
  engine::Sequence CloseAnim();

 protected:
  void OnEnable() override;

 private:
  engine::vec3 AnimBgStartScale{1.0f, 0.0f, 1.0f};
  engine::vec3 AnimBgEndScale{1.0f};
};
