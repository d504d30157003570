#pragma once
// The main menu: confirming opens the general tutorial.

#include "engine/Ref.h"
#include "ui/UI_Base.h"

class GameMain;

class UI_Start : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Start)
 public:
  engine::Ref<GameMain> Main;

  void DeclareFields(engine::Fields& f) override;
  void ConfirmButton() override;
};
