#pragma once
// The AR view: while the camera's picture is behind the scene, the venue's
// meshes (walls, floor, cabinet, the board's surround, stage, lamp housings)
// are not drawn, so the board hangs in the player's own room; the venue's
// lights stay, so the board is lit as before. The room comes back when the
// picture goes. (The venue is the scene's only static layer, which the
// renderer caches and copies over the whole frame, picture and all.)

#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {
class MeshRenderer;
class World;
}  // namespace engine

namespace app {

class ArView {
 public:
  // Once a frame, after the world's step: whether the camera picture is shown.
  void Show(engine::World& world, bool cameraPicture);

  static constexpr const char* kVenue = "Venue";  // the room's top object in the game scene

 private:
  void SetShown(engine::SceneObject& venue, bool shown);

  std::vector<engine::MeshRenderer*> renderers_;  // scratch, reused
  engine::Ref<engine::SceneObject> hiddenVenue_;  // the room hidden now; none once a load took it
  bool hidden_ = false;  // the picture showed last frame
};

}  // namespace app
