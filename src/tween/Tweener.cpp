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

Tweener::Tweener() : slots_(std::make_shared<TweenSlots>()) {
  // Room for the tweens the game runs at once (a few dozen), so that
  // starting one in play allocates nothing.
  slots_->slots.reserve(256);
  slots_->free.reserve(256);
  order_.reserve(256);
}

Tween Tweener::Add(TweenState state) {
  std::uint32_t index;
  if (!slots_->free.empty()) {
    index = slots_->free.back();
    slots_->free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_->slots.size());
    slots_->slots.emplace_back();
  }
  TweenSlots::Slot& slot = slots_->slots[index];
  slot.state = std::move(state);
  slot.used = true;
  order_.push_back(index);
  return Tween(slots_, index, slot.generation);
}

void Tweener::Free(std::uint32_t index) {
  TweenSlots::Slot& slot = slots_->slots[index];
  slot.used = false;
  ++slot.generation;  // the handles to it go stale
  slot.state = TweenState{};
  slots_->free.push_back(index);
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
  // kill any. Slots are looked up by index each time, since a completion
  // that adds a tween may move them; none is freed before the pass ends.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    TweenState& s = slots_->slots[order_[i]].state;
    if (s.ended) continue;
    if (!*s.targetAlive) {
      s.ended = true;
      continue;
    }
    const double elapsed = now - s.startTime;
    const bool done = s.duration <= 0.0f || elapsed >= s.duration;
    Apply(s, done ? 1.0f : Evaluate(s.ease, static_cast<float>(elapsed / s.duration)));
    if (!done) continue;
    s.ended = true;
    if (Callback complete = std::move(s.onComplete)) complete();
  }
  std::erase_if(order_, [this](std::uint32_t index) {
    if (!slots_->slots[index].state.ended) return false;
    Free(index);
    return true;
  });
}

void Tweener::KillAll() {
  for (std::uint32_t index : order_) slots_->slots[index].state.ended = true;
}

void Tweener::KillTweensOf(const engine::Behaviour& target) {
  for (std::uint32_t index : order_) {
    TweenState& s = slots_->slots[index].state;
    if (s.target == &target) s.ended = true;
  }
}

int Tweener::RunningCount() const {
  return static_cast<int>(std::count_if(order_.begin(), order_.end(), [this](std::uint32_t index) {
    return !slots_->slots[index].state.ended;
  }));
}

}  // namespace tween
