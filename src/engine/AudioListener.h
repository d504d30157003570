#pragma once
// Where the game is heard from: the desktop layer places its listener at the
// live listener's object (the first that became live). Cameras carry one
// each; the match flow enables it together with its camera.

#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
  ENGINE_BEHAVIOUR(AudioListener)
 public:
  float volume = 1.0f;  // 0..1, master volume while this listener is the one heard

  void DeclareFields(Fields& f) override;

  // The listener heard now (the first live one), or none.
  static AudioListener* Active(World& world);
  static const std::vector<AudioListener*>& AllLive(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
