/*
 * Blends all four channels of the object's image each frame, with a weight taken from the world's
 * time.
 */
#include "ui/ImageFlash.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void ImageFlash::DeclareFields(engine::Fields& f) {
  f.Field("Color1", Color1);
  f.Field("Color2", Color2);
}

void ImageFlash::OnFirstActive() { TargetImage = object().Get<engine::Image>(); }

void ImageFlash::OnFrame() {
  if (!TargetImage) return;
  // Cosine's -1..1 becomes 0..1: weight 1 (Color2) at time 0, weight 0 (Color1) at about 0.52 s.
  const float w = (std::cos(6.0f * static_cast<float>(Time().time)) + 1.0f) * 0.5f;
  TargetImage->color = {engine::Lerp(Color1.r, Color2.r, w), engine::Lerp(Color1.g, Color2.g, w),
                        engine::Lerp(Color1.b, Color2.b, w), engine::Lerp(Color1.a, Color2.a, w)};
}
