#pragma once
// The base of every menu screen. The menu manager opens a screen with
// StartThisUI, closes it with ExitThisUI and hands it the player's Left,
// Right and Confirm. `_IsUIDisplay` is true from the opening until the
// closing has finished (a closing animation keeps the screen up).
//
// Pointer input (mouse or finger) reaches a screen through the options
// marked on its controls (MenuOption): touching or hovering one selects it,
// a click or tap on it confirms it.

#include <cstdint>

#include "engine/Behaviour.h"

class UI_Base : public engine::Behaviour {
  ENGINE_BEHAVIOUR(UI_Base)
 public:
  bool _IsUIDisplay = false;

  virtual void InitThisUI() {}
  virtual void StartThisUI();
  virtual void ExitThisUI();
  virtual void ConfirmButton() {}
  virtual void LeftButton() {}
  virtual void RightButton() {}

  // Makes option `index` (0 the first) the selected one, where the screen
  // has a choice; screens with one option have nothing to select.
  virtual void SelectOption(std::int32_t index) { (void)index; }

 protected:
  void OnCreate() override { InitThisUI(); }
};
