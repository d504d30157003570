#pragma once
// The ready countdown before a match: 3, 2, 1, "Ready", "Go". "Go" starts
// play (readyEnd, 3.4 s after opening); the screen hides itself a second
// later without telling the menu manager. The words "Ready" and "Go" are
// translated texts laid on their word-free pictures, each shown only with
// its own picture.

#include <memory>

#include "engine/AudioClip.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "ui/UI_Base.h"

class UI_Ready : public UI_Base {
  ENGINE_BEHAVIOUR(UI_Ready)
 public:
  using Picture = std::shared_ptr<const engine::Sprite>;

  engine::Ref<engine::Image> ReadyImage;  // shows the countdown
  Picture Count3, Count2, Count1, Ready, Go;
  engine::Ref<engine::Text> ReadyText, GoText;  // the words on the Ready and Go pictures
  std::shared_ptr<const engine::AudioClip> ReadyAudio;  // the countdown sound

  void DeclareFields(engine::Fields& f) override;
  void StartThisUI() override;

  engine::Sequence CountDown();

 private:
  // The picture, and of the two words only the one that belongs to it.
  void Show(const Picture& picture, bool nativeSize, const engine::Ref<engine::Text>& word = nullptr);
};
