#pragma once
// Makes the hand cursor pulse in colour and size while the player holds it
// still during play or the countdown: held for DetectFlashTime, it swings
// between FlashColor1 and FlashColor2 at FlashScale. Moving, it rests at
// FlashColor1 and NormalScale; outside play, at FlashColor1 and scale 1.
//
// The player controller fades the crosshair's alpha off the board; the
// pulse sets only the colour and leaves that alpha alone. The cursor's
// place is its pivot on the screen, so DetectFlashOffset is in pixels.

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CursorEffect : public engine::Behaviour {
  ENGINE_BEHAVIOUR(CursorEffect)
 public:
  engine::Color FlashColor1 = engine::Color::White();  // rest, and one end of the pulse
  engine::Color FlashColor2 = engine::Color::Red();    // the other end
  float DetectFlashTime = 0.6f;        // seconds still before the pulse
  float DetectFlashOffset = 2.0f;      // pixels per frame that still count as still
  float FlashSpeed = 8.0f;             // radians per second
  engine::vec3 FlashScale{1.25f};      // scale while pulsing
  engine::vec3 NormalScale{1.0f};      // scale while moving in play

  void DeclareFields(engine::Fields& f) override;

  float GetStationaryTime() const { return StationaryTime; }

 protected:
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  void SetColour(engine::Color c);

  engine::Ref<engine::Control> CursorRect;
  engine::vec3 LastPosition{0.0f};
  float StationaryTime = 0.0f;
  engine::Ref<engine::Image> TargetImage;
};
