/*
 * Steps an image through ClipList in a sequence that starts from the first picture at each
 * enabling and ends at disabling.
 */
#include "ui/TutorialNotifier.h"

#include "engine/Fields.h"

void TutorialNotifier::DeclareFields(engine::Fields& f) {
  f.Field("ClipInterval", ClipInterval);
  f.Field("ClipList", ClipList);
  f.Field("ClipImage", ClipImage);
}

void TutorialNotifier::OnEnable() {
  if (ClipImage) StartSequence("PlayClip", PlayClip());
}

engine::Sequence TutorialNotifier::PlayClip() {
  std::size_t index = 0;
  while (true) {
    if (index < ClipList.size()) {
      if (ClipImage) ClipImage->sprite = ClipList[index];
      ++index;
    } else {
      // Sets no picture, so three pictures take four intervals per round.
      index = 0;
    }
    co_await engine::WaitSeconds{ClipInterval};
  }
}
