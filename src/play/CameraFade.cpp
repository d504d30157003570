/*
 * Looks the fade image up by name on every call, caching nothing.
 */
#include "play/CameraFade.h"

#include "engine/World.h"

engine::Image* CameraFade::Find(engine::World& world) {
  engine::SceneObject* fade = world.Find("Fade");
  return fade ? fade->Get<engine::Image>() : nullptr;
}
