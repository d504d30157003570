/*
 * Makes a resting cursor pulse. Each frame compares the screen position with the previous one:
 * small moves add to StationaryTime, and once that reaches DetectFlashTime the colour swings
 * between the two flash colours at the flash scale. A larger move resets the timer and the look.
 * While the player is neither playing nor ready, the cursor stays plain at scale 1.
 */
#include "ui/CursorEffect.h"

#include <cmath>

#include "engine/Fields.h"
#include "play/PlayerController.h"

void CursorEffect::DeclareFields(engine::Fields& f) {
  f.Field("FlashColor1", FlashColor1);
  f.Field("FlashColor2", FlashColor2);
  f.Field("DetectFlashTime", DetectFlashTime);
  f.Field("DetectFlashOffset", DetectFlashOffset);
  f.Field("FlashSpeed", FlashSpeed);
  f.Field("FlashScale", FlashScale);
  f.Field("NormalScale", NormalScale);
}

void CursorEffect::OnFirstActive() {
  CursorRect = object().Get<engine::Control>();
  TargetImage = object().Get<engine::Image>();
  if (CursorRect) LastPosition = engine::vec3(CursorRect->screenPosition(), 0.0f);
}

void CursorEffect::SetColour(engine::Color c) {
  if (!TargetImage) return;
  c.a = TargetImage->color.a;  // the crosshair's fade is the player controller's
  TargetImage->color = c;
}

void CursorEffect::OnFrame() {
  if (!CursorRect) return;
  PlayerController* player = PlayerController::Instance();
  if (!player || (!player->IsPlaying() && !player->IsReady())) {
    SetColour(FlashColor1);
    CursorRect->SetLocalScale(engine::vec3(1.0f));
    return;
  }
  const engine::vec3 position(CursorRect->screenPosition(), 0.0f);
  // The distance covers one frame only, so a slow drift counts as resting: with an offset of 2,
  // moving 1.5 every frame never resets the timer.
  if (glm::distance(position, LastPosition) <= DetectFlashOffset) {
    StationaryTime += Time().deltaTime;
    if (StationaryTime >= DetectFlashTime) {
      // Maps the cosine from -1..1 to 0..1: a weight of 1 gives FlashColor1, 0 gives FlashColor2.
      const float w = (std::cos((StationaryTime - DetectFlashOffset) * FlashSpeed) + 1.0f) * 0.5f;
      SetColour({engine::Lerp(FlashColor2.r, FlashColor1.r, w), engine::Lerp(FlashColor2.g, FlashColor1.g, w),
                 engine::Lerp(FlashColor2.b, FlashColor1.b, w), engine::Lerp(FlashColor2.a, FlashColor1.a, w)});
      CursorRect->SetLocalScale(FlashScale);
    }
  } else {
    StationaryTime = 0.0f;
    SetColour(FlashColor1);
    CursorRect->SetLocalScale(NormalScale);
  }
  LastPosition = position;
}
