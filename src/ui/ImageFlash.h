#pragma once
// Makes an image's colour pulse between two colours, a full swing about
// every 1.05 s, starting at Color2.

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class ImageFlash : public engine::Behaviour {
  ENGINE_BEHAVIOUR(ImageFlash)
 public:
  engine::Color Color1 = engine::Color::White();
  engine::Color Color2 = engine::Color::White();

  void DeclareFields(engine::Fields& f) override;

 protected:
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::Image> TargetImage;
};
