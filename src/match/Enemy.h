#pragma once
// An enemy. Nothing in the game creates one; its per-frame and trigger-contact
// steps are empty.

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

class Enemy : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Enemy)
 public:
  // Trigger contact with another object: nothing happens.
  void OnTriggerEnter(engine::SceneObject& other) { (void)other; }

 protected:
  void OnFrame() override {}
};
