#pragma once
// The camera body input projects joints and the hand cursor with: the
// match's current camera, or the scene's main camera when there is none.

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/World.h"

engine::Camera* SkeletonCamera(engine::World& world);
// The match controller's current camera alone (none before its first switch).
engine::Camera* MatchCamera();

// Viewport point (0..1, origin bottom-left) to screen pixels, z kept.
inline engine::vec3 ViewportToScreen(const engine::Camera& camera, engine::vec3 viewport) {
  return camera.ViewportToScreenPoint(viewport);
}
