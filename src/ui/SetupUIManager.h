#pragma once
// The set-up guide on "SetupMenu": a while after the game starts it shows
// how to stand the device in front of the player, until the player
// dismisses the menu (the menu manager does that and stops this).

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"

class SetupUIManager : public engine::Behaviour {
  ENGINE_BEHAVIOUR(SetupUIManager)
 public:
  engine::Ref<engine::SceneObject> PhoneSetupUI;  // the guide's panel
  float TutorialDelayTime = 6.0f;                 // seconds before it shows

  void DeclareFields(engine::Fields& f) override;

  engine::Sequence ShowPhoneSetup(float delay);

 protected:
  void OnFirstActive() override;
};
