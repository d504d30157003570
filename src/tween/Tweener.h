#pragma once
// The running tweens of one world, advanced once per frame by a frame hook
// that it adds to the world when it is first used (after the timed
// sequences: see World::Step). Freed with the world. The first use adds a
// frame hook: an app whose own frame hooks may start the first tween calls
// Of(world) once before its first frame, since hooks must not be added
// while the world runs them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "tween/Ease.h"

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
  std::function<void()> onComplete;
  bool ended = false;      // completed or killed
};

class Tweener {
 public:
  // The tweens of that world (made, with its frame hook, on first use).
  static Tweener& Of(engine::World& world);

  std::weak_ptr<TweenState> Add(TweenState state);
  // Moves every tween to the world's present game time; ends and completes
  // the ones that reached their end.
  void Advance(const engine::World& world);
  void KillAll();
  void KillTweensOf(const engine::Behaviour& target);
  int RunningCount() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;  // creation order
  bool hooked_ = false;
};

}  // namespace tween
