/*
 * Starts one delayed sequence on first activation; stopping this behaviour's sequences before
 * TutorialDelayTime is over keeps the panel from appearing.
 */
#include "ui/SetupUIManager.h"

#include "engine/Fields.h"

void SetupUIManager::DeclareFields(engine::Fields& f) {
  f.Field("PhoneSetupUI", PhoneSetupUI);
  f.Field("TutorialDelayTime", TutorialDelayTime);
}

void SetupUIManager::OnFirstActive() { StartSequence("ShowPhoneSetup", ShowPhoneSetup(TutorialDelayTime)); }

engine::Sequence SetupUIManager::ShowPhoneSetup(float delay) {
  co_await engine::WaitSeconds{delay};
  if (PhoneSetupUI) PhoneSetupUI->SetActive(true);
}
