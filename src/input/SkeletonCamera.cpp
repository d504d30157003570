#include "input/SkeletonCamera.h"

engine::Camera* SkeletonCamera(engine::World& world) {
  // The match controller's current camera comes first once the match sets one.
  return engine::Camera::Main(world);
}
