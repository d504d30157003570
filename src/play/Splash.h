#pragma once
// The splash scene's one behaviour: the game's logo stays up for
// SplashTime seconds of game time, then the game scene "DartsGame" loads
// in its place.

#include "engine/Behaviour.h"
#include "engine/Sequence.h"

class Splash : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Splash)
 public:
  float SplashTime = 0.0f;  // seconds; set in the splash scene

  void DeclareFields(engine::Fields& f) override;

  engine::Sequence LoadGame(float delay);

 protected:
  void OnFirstActive() override;
};
