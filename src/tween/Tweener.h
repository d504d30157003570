#pragma once
// The running tweens of one world, advanced once per frame by a frame hook
// that it adds to the world when it is first used (after the timed
// sequences: see World::Step). Freed with the world. The first use adds a
// frame hook: an app whose own frame hooks may start the first tween calls
// Of(world) once before its first frame, since hooks must not be added
// while the world runs them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "tween/Callback.h"
#include "tween/Ease.h"
#include "tween/Tween.h"

namespace engine {
class Behaviour;
class World;
}  // namespace engine

namespace tween {

enum class Property : unsigned char { Alpha, Scale, ScaleX, ScaleY, ScaleZ, AnchoredPosition };

// One tween: what it moves, from where to where, and how far it has come.
struct TweenState {
  engine::Behaviour* target = nullptr;  // an engine::Graphic (Alpha) or engine::Control
  std::shared_ptr<const bool> targetAlive;
  Property property = Property::Alpha;
  engine::vec4 from{0.0f};
  engine::vec4 to{0.0f};
  double startTime = 0.0;  // game seconds
  float duration = 0.0f;   // game seconds
  Ease ease = kDefaultEase;
  Callback onComplete;
  bool ended = false;      // completed or killed
};

// The tweens' states in reusable slots. A slot's generation grows each time
// it is freed, so handles to the tween that held it before see it is gone.
struct TweenSlots {
  struct Slot {
    TweenState state;
    std::uint32_t generation = 0;
    bool used = false;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;  // slots to reuse, last freed first

  // The state of the tween `generation` of slot `index`, or none once it is gone.
  TweenState* Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    Slot& slot = slots[index];
    return slot.used && slot.generation == generation ? &slot.state : nullptr;
  }
};

class Tweener {
 public:
  // The tweens of that world (made, with its frame hook, on first use).
  static Tweener& Of(engine::World& world);

  Tweener();
  Tween Add(TweenState state);
  // Moves every tween to the world's present game time; ends and completes
  // the ones that reached their end.
  void Advance(const engine::World& world);
  void KillAll();
  void KillTweensOf(const engine::Behaviour& target);
  int RunningCount() const;
  std::size_t SlotCount() const { return slots_->slots.size(); }  // slots made so far, used or free

 private:
  void Free(std::uint32_t index);

  std::shared_ptr<TweenSlots> slots_;  // the handles hold it weakly
  std::vector<std::uint32_t> order_;   // the running tweens' slots, in creation order
  bool hooked_ = false;
};

}  // namespace tween
