/*
 * Switches a screen's display flag and its object's active state together, skipping redundant
 * activation calls.
 */
#include "ui/UI_Base.h"

#include "engine/SceneObject.h"

void UI_Base::StartThisUI() {
  _IsUIDisplay = true;
  if (!object().activeSelf()) object().SetActive(true);
}

void UI_Base::ExitThisUI() {
  _IsUIDisplay = false;
  if (object().activeSelf()) object().SetActive(false);
}
