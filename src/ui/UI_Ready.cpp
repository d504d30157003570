/*
 * Plays the countdown as a single sequence that swaps pictures between timed waits. The sound
 * starts once, with the first picture, so the waits alone pace the rest; readyEnd is raised while
 * the sequence is still running, and the exit comes last.
 */
#include "ui/UI_Ready.h"

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "game/GameEventManager.h"
#include "play/SoundManager.h"

void UI_Ready::DeclareFields(engine::Fields& f) {
  f.Field("ReadyImage", ReadyImage);
  f.Field("Count3", Count3);
  f.Field("Count2", Count2);
  f.Field("Count1", Count1);
  f.Field("Ready", Ready);
  f.Field("Go", Go);
  f.Field("ReadyText", ReadyText);
  f.Field("GoText", GoText);
  f.Field("ReadyAudio", ReadyAudio);
}

void UI_Ready::StartThisUI() {
  UI_Base::StartThisUI();
  StartSequence("CountDown", CountDown());
}

void UI_Ready::Show(const Picture& picture, bool nativeSize, const engine::Ref<engine::Text>& word) {
  // The numbers pass no word, which matches neither text, so both are hidden.
  for (const engine::Ref<engine::Text>* text : {&ReadyText, &GoText})
    if (*text) (*text)->object().SetActive(*text == word);
  if (!ReadyImage) return;
  ReadyImage->sprite = picture;
  if (nativeSize) ReadyImage->SetNativeSize();
}

engine::Sequence UI_Ready::CountDown() {
  Show(Count3, true);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayReadySfx(ReadyAudio);
  co_await engine::WaitSeconds{1.0f};
  // The 2 and the 1 keep the size the 3 was given, while Ready and Go take their own.
  Show(Count2, false);
  co_await engine::WaitSeconds{1.0f};
  Show(Count1, false);
  co_await engine::WaitSeconds{0.65f};
  Show(Ready, true, ReadyText);
  co_await engine::WaitSeconds{0.75f};
  Show(Go, true, GoText);
  GameEventManager::readyEnd();
  co_await engine::WaitSeconds{1.0f};
  ExitThisUI();
}
