#pragma once
// The body options that go beyond ConnectBody: the player in front of the
// webcam (--body camera), a joint file of one's own (--body-file) and the
// recorder of tracked frames (--record-body). The loops keep one for the
// game's run, made after the world and dropped before it. The camera starts
// at once; the bodies join the scene that has the input controller, now or
// when the splash has loaded the game.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Options.h"

namespace engine {
class World;
}
namespace ar::camera {
class CameraTracking;
}

namespace app {

class BodyLink {
 public:
  // Connects what the options ask for to the world's input controller. A
  // part that cannot start says why in one log line and the game goes on
  // with keys and mouse; the result is never null.
  static std::unique_ptr<BodyLink> Connect(engine::World& world, const Options& options);
  ~BodyLink();

  // The newest camera picture (JPEG bytes) when a new one came and the
  // camera view is on.
  bool TakePicture(std::vector<std::uint8_t>& jpeg);

  // The live camera chain; none when --body camera is off or could not start.
  ar::camera::CameraTracking* Camera() const;

  struct State;

 private:
  BodyLink() = default;
  std::shared_ptr<State> state_;
};

// True when this build has the live camera (Boost.Beast was found).
bool CameraBuilt();

}  // namespace app
