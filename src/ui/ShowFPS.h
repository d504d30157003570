#pragma once
// Sets the engine's target frame rate when the scene starts: the window
// never draws faster than TargetFrame frames a second (0 or less: as fast
// as the display shows them).

#include <cstdint>

#include "engine/Behaviour.h"

class ShowFPS : public engine::Behaviour {
  ENGINE_BEHAVIOUR(ShowFPS)
 public:
  std::int32_t TargetFrame = 30;  // frames per second

  void DeclareFields(engine::Fields& f) override;

 protected:
  void OnFirstActive() override;
};
