#pragma once
// Tweens of canvas controls: an image's or text's alpha, a control's local
// scale (all axes or one) and its anchored position, from the present value
// to a target over a duration in seconds of game time, along an ease
// (default: OutQuad). The start value is read when the tween is made.
//
//   tween::Alpha(fadeImage, 1.0f, 0.4f).OnComplete([this] { ... });
//   Tween_ScoreChange = tween::AnchoredPosition(image, moveEndPos, 0.2f);
//   Tween_ScoreChange.Kill();   // stops it; its completion never runs
//
// Tweens advance once per frame after the timed sequences (a frame hook of
// the world, see Tweener.h): a tween made at game time T ends, with its value
// set exactly to the target and then its completion called, in the first
// frame whose game time is at least T + duration, like a WaitSeconds of the
// same length. Tweens of one property run side by side; the one made last
// writes last. A tween whose control is destroyed ends without completing.

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "tween/Callback.h"
#include "tween/Ease.h"

namespace engine {
class Control;
class Graphic;
}  // namespace engine

namespace tween {

struct TweenState;
struct TweenSlots;

// A handle to a running tween; empty (and harmless to use) when made by
// default or once the tween has ended. It names the tween's slot and the
// slot's generation, so a handle kept after its tween ended does nothing to
// a later tween in the same slot, and a handle that outlives the world's
// tweens does nothing at all.
class Tween {
 public:
  Tween() = default;
  Tween(std::weak_ptr<TweenSlots> slots, std::uint32_t index, std::uint32_t generation)
      : slots_(std::move(slots)), index_(index), generation_(generation) {}

  Tween& SetEase(Ease ease);
  // Called once, on the main thread, when the tween reaches its end.
  Tween& OnComplete(Callback onComplete);
  // Stops the tween where it is, without completing it.
  void Kill();
  bool IsActive() const;  // still running

 private:
  // Runs `use` on the tween's state while the tween is still its slot's.
  template <class Use>
  bool WithState(Use&& use) const;

  std::weak_ptr<TweenSlots> slots_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

Tween Alpha(engine::Graphic& graphic, float to, float duration);            // colour alpha, 0..1
Tween Scale(engine::Control& control, engine::vec3 to, float duration);     // local scale, all axes
Tween ScaleX(engine::Control& control, float to, float duration);           // local scale x only
Tween ScaleY(engine::Control& control, float to, float duration);           // local scale y only
Tween ScaleZ(engine::Control& control, float to, float duration);           // local scale z only
Tween AnchoredPosition(engine::Control& control, engine::vec2 to, float duration);  // canvas units

// Kills every running tween of a control, without completing them.
void KillTweensOf(const engine::Control& control);

}  // namespace tween
