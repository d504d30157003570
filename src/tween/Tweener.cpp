#include "tween/Tweener.h"

#include <algorithm>

#include "engine/Graphic.h"
#include "engine/World.h"

namespace tween {

Tweener& Tweener::Of(engine::World& world) {
  Tweener& t = world.Service<Tweener>();
  if (!t.hooked_) {
    t.hooked_ = true;
    // The world's services outlive its hooks, so the reference stays good.
    world.AddFrameHook([&t](engine::World& w) { t.Advance(w); });
  }
  return t;
}

std::weak_ptr<TweenState> Tweener::Add(TweenState state) {
  tweens_.push_back(std::make_shared<TweenState>(std::move(state)));
  return tweens_.back();
}

namespace {

void Apply(TweenState& s, float progress) {
  const engine::vec4 v = s.from + (s.to - s.from) * progress;  // eases may overshoot: no clamping
  engine::Transform& t = s.target->transform();
  switch (s.property) {
    case Property::Alpha:
      static_cast<engine::Graphic*>(s.target)->color.a = v.x;
      break;
    case Property::Scale:
      t.localScale = engine::vec3(v);
      break;
    case Property::ScaleX:
      t.localScale.x = v.x;
      break;
    case Property::ScaleY:
      t.localScale.y = v.x;
      break;
    case Property::ScaleZ:
      t.localScale.z = v.x;
      break;
    case Property::AnchoredPosition:
      static_cast<engine::Control*>(s.target)->anchoredPosition = engine::vec2(v);
      break;
  }
}

}  // namespace

void Tweener::Advance(const engine::World& world) {
  const double now = world.time().time;
  // Completions may add tweens (they are advanced in this pass too) and may
  // kill any; indices stay valid, and the shared pointer keeps a tween alive
  // while its completion runs.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->ended) continue;
    if (!*s->targetAlive) {
      s->ended = true;
      continue;
    }
    const double elapsed = now - s->startTime;
    const bool done = s->duration <= 0.0f || elapsed >= s->duration;
    Apply(*s, done ? 1.0f : Evaluate(s->ease, static_cast<float>(elapsed / s->duration)));
    if (!done) continue;
    s->ended = true;
    if (auto complete = std::move(s->onComplete)) complete();
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->ended; });
}

void Tweener::KillAll() {
  for (auto& s : tweens_) s->ended = true;
}

void Tweener::KillTweensOf(const engine::Behaviour& target) {
  for (auto& s : tweens_)
    if (s->target == &target) s->ended = true;
}

int Tweener::RunningCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->ended; }));
}

}  // namespace tween
