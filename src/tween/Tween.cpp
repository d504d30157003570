#include "tween/Tween.h"

#include <cmath>

#include "engine/Graphic.h"
#include "engine/World.h"
#include "tween/Tweener.h"

namespace tween {

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (auto s = state_.lock(); s && !s->ended) s->onComplete = std::move(onComplete);
  return *this;
}

void Tween::Kill() {
  if (auto s = state_.lock()) {
    s->ended = true;
    s->onComplete = nullptr;
  }
  state_.reset();
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->ended;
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
  s.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
  return Tween(Tweener::Of(control.world()).Add(std::move(s)));
}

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
