/*
 * Builds tweens and lets callers steer them through handles. The functions at the end read a
 * control's present value and pass it to Start, which fills a TweenState and adds it to the
 * world's Tweener; the movement itself happens there, frame by frame. Handle methods reach that
 * state through WithState, so on a stale handle they do nothing.
 */
#include "tween/Tween.h"

#include <cmath>

#include "engine/Graphic.h"
#include "engine/World.h"
#include "tween/Tweener.h"

namespace tween {

template <class Use>
bool Tween::WithState(Use&& use) const {
  // The lock keeps the slots alive while `use` runs. The state pointer must not be kept beyond
  // that, since adding a tween may move the slots.
  const std::shared_ptr<TweenSlots> slots = slots_.lock();
  TweenState* s = slots ? slots->Find(index_, generation_) : nullptr;
  if (!s) return false;
  use(*s);
  return true;
}

Tween& Tween::SetEase(Ease ease) {
  WithState([&](TweenState& s) { s.ease = ease; });
  return *this;
}

Tween& Tween::OnComplete(Callback onComplete) {
  WithState([&](TweenState& s) {
    // An ended tween keeps its slot until the Tweener's pass is over, so it can still be found
    // here, but a callback stored now would never run.
    if (!s.ended) s.onComplete = std::move(onComplete);
  });
  return *this;
}

void Tween::Kill() {
  WithState([](TweenState& s) {
    // The slot is only marked, not freed: the Tweener's list still names it and frees it at the
    // end of its next pass.
    s.ended = true;
    s.onComplete = nullptr;
  });
  slots_.reset();
}

bool Tween::IsActive() const {
  bool active = false;
  WithState([&](const TweenState& s) { active = !s.ended; });
  return active;
}

namespace {

Tween Start(engine::Control& control, Property property, engine::vec4 from, engine::vec4 to, float duration) {
  TweenState s;
  s.target = &control;
  s.targetAlive = control.LifeToken();
  s.property = property;
  s.from = from;
  s.to = to;
  s.startTime = control.world().time().time;
  // Zero, negative, infinite and NaN durations all become 0, which the Tweener completes on the
  // first pass that reaches the tween.
  s.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
  return Tweener::Of(control.world()).Add(std::move(s));
}

// Single numbers travel in x, the component the Tweener reads back for alpha and one-axis scales.
engine::vec4 Scalar(float v) { return {v, 0.0f, 0.0f, 0.0f}; }

}  // namespace

Tween Alpha(engine::Graphic& graphic, float to, float duration) {
  return Start(graphic, Property::Alpha, Scalar(graphic.color.a), Scalar(to), duration);
}

Tween Scale(engine::Control& control, engine::vec3 to, float duration) {
  return Start(control, Property::Scale, engine::vec4(control.transform().localScale, 0.0f), engine::vec4(to, 0.0f),
               duration);
}

Tween ScaleX(engine::Control& control, float to, float duration) {
  return Start(control, Property::ScaleX, Scalar(control.transform().localScale.x), Scalar(to), duration);
}

Tween ScaleY(engine::Control& control, float to, float duration) {
  return Start(control, Property::ScaleY, Scalar(control.transform().localScale.y), Scalar(to), duration);
}

Tween ScaleZ(engine::Control& control, float to, float duration) {
  return Start(control, Property::ScaleZ, Scalar(control.transform().localScale.z), Scalar(to), duration);
}

Tween AnchoredPosition(engine::Control& control, engine::vec2 to, float duration) {
  return Start(control, Property::AnchoredPosition, engine::vec4(control.anchoredPosition, 0.0f, 0.0f),
               engine::vec4(to, 0.0f, 0.0f), duration);
}

void KillTweensOf(const engine::Control& control) {
  Tweener::Of(control.world()).KillTweensOf(control);
}

}  // namespace tween
