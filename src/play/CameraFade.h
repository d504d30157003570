#pragma once
// The fade through black that ends every camera rig's sequence: the "Fade"
// image goes opaque over 0.4 s, `whileBlack` runs (the rig's end event, so
// the camera cut is hidden), then the image clears over 0.4 s and `afterFade`
// runs. Without a "Fade" image in the scene both run at once.
//
// The steps are kept as their own callables (a rig captures a reference to
// itself at most), so both fit in the tweens' completions and a camera's
// fade allocates nothing.

#include <utility>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "tween/Tween.h"

namespace engine {
class World;
}  // namespace engine

class CameraFade {
 public:
  static constexpr float kFadeTime = 0.4f;  // seconds each way

  struct NoStep {
    void operator()() const {}
  };

  // The image of the scene object "Fade", or none.
  static engine::Image* Find(engine::World& world);

  template <class WhileBlack, class AfterFade = NoStep>
  static void ThroughBlack(engine::Image* fadeImage, WhileBlack whileBlack, AfterFade afterFade = {}) {
    if (!fadeImage) {
      whileBlack();
      afterFade();
      return;
    }
    engine::Ref<engine::Image> image = fadeImage;
    tween::Alpha(*fadeImage, 1.0f, kFadeTime)
        .OnComplete([image = std::move(image), whileBlack = std::move(whileBlack),
                     afterFade = std::move(afterFade)]() mutable {
          whileBlack();
          if (!image) return;
          tween::Alpha(*image, 0.0f, kFadeTime).OnComplete(std::move(afterFade));
        });
  }
};
