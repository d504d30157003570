#include "play/CameraFade.h"

#include <utility>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "tween/Tween.h"

engine::Image* CameraFade::Find(engine::World& world) {
  engine::SceneObject* fade = world.Find("Fade");
  return fade ? fade->Get<engine::Image>() : nullptr;
}

void CameraFade::ThroughBlack(engine::Image* fadeImage, std::function<void()> whileBlack,
                              std::function<void()> afterFade) {
  if (!fadeImage) {
    if (whileBlack) whileBlack();
    if (afterFade) afterFade();
    return;
  }
  engine::Ref<engine::Image> image = fadeImage;
  tween::Alpha(*fadeImage, 1.0f, kFadeTime)
      .OnComplete([image, whileBlack = std::move(whileBlack), afterFade = std::move(afterFade)] {
        if (whileBlack) whileBlack();
        if (!image) return;
        tween::Alpha(*image, 0.0f, kFadeTime).OnComplete([afterFade] {
          if (afterFade) afterFade();
        });
      });
}
