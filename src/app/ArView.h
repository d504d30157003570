#pragma once
// The AR view: while the camera's picture is behind the scene, the venue's
// room (walls, floor, cabinet, stage, lamp housings) is not drawn, so the
// board hangs in the player's own room; the board's surround and the
// venue's lights stay, so the board looks and is lit as before. The room
// comes back when the picture goes.

#include <vector>

namespace engine {
class MeshRenderer;
class World;
}  // namespace engine

namespace app {

class ArView {
 public:
  // Once a frame, after the world's step: whether the camera picture is shown.
  void Show(engine::World& world, bool cameraPicture);

  static constexpr const char* kVenue = "Venue";            // the room's top object in the game scene
  static constexpr const char* kKept = "BoardSurround";     // the venue's part that belongs to the board

 private:
  std::vector<engine::MeshRenderer*> renderers_;  // scratch, reused each frame
  bool hidden_ = false;  // the room was hidden last frame
};

}  // namespace app
