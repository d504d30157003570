#pragma once
// The listeners that bodies report gestures to: scene behaviours that
// implement GestureListenerInterface. One list object is shared by the input
// controller and every body it owns.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "input/ARGestures.h"

class GestureListenerList {
 public:
  // Adds the behaviour if it implements the interface; false when it does not.
  bool Add(engine::Behaviour& behaviour) {
    auto* listener = dynamic_cast<GestureListenerInterface*>(&behaviour);
    if (!listener) return false;
    entries_.push_back({&behaviour, listener});
    return true;
  }
  // Adds the first behaviour of `object` that implements the interface.
  bool AddFrom(const engine::SceneObject& object) {
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i)
      if (engine::Behaviour* b = object.BehaviourAt(i); b && !b->isDestroyed() && Add(*b)) return true;
    return false;
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  // The listener at `index`, or none once its behaviour has been destroyed.
  GestureListenerInterface* At(std::size_t index) const {
    const Entry& e = entries_[index];
    return e.behaviour ? e.listener : nullptr;
  }

 private:
  struct Entry {
    engine::Ref<engine::Behaviour> behaviour;
    GestureListenerInterface* listener = nullptr;
  };
  std::vector<Entry> entries_;
};
