#pragma once
// Plays a short looping picture sequence on an image: each picture for
// ClipInterval seconds, the last one twice as long, then from the first.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

class TutorialNotifier : public engine::Behaviour {
  ENGINE_BEHAVIOUR(TutorialNotifier)
 public:
  float ClipInterval = 0.5f;                                 // seconds per picture
  std::vector<std::shared_ptr<const engine::Sprite>> ClipList;  // the pictures in order
  engine::Ref<engine::Image> ClipImage;                      // where they show

  void DeclareFields(engine::Fields& f) override;

  engine::Sequence PlayClip();

 protected:
  void OnEnable() override;
  void OnDisable() override { StopAllSequences(); }
};
