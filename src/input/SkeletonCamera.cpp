/*
 * Picks the projection camera anew on each call, so a camera switch takes effect immediately.
 */
#include "input/SkeletonCamera.h"

#include "match/GameMain.h"

engine::Camera* SkeletonCamera(engine::World& world) {
  if (engine::Camera* current = GameMain::CurrentCam.get()) return current;
  return engine::Camera::Main(world);
}

engine::Camera* MatchCamera() { return GameMain::CurrentCam.get(); }
