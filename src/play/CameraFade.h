#pragma once
// The fade through black that ends every camera rig's sequence: the "Fade"
// image goes opaque over 0.4 s, `whileBlack` runs (the rig's end event, so
// the camera cut is hidden), then the image clears over 0.4 s and `afterFade`
// runs. Without a "Fade" image in the scene both run at once.

#include <functional>

namespace engine {
class Image;
class World;
}  // namespace engine

class CameraFade {
 public:
  static constexpr float kFadeTime = 0.4f;  // seconds each way

  // The image of the scene object "Fade", or none.
  static engine::Image* Find(engine::World& world);
  static void ThroughBlack(engine::Image* fadeImage, std::function<void()> whileBlack,
                           std::function<void()> afterFade = {});
};
