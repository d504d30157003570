#pragma once
// The live behaviours of one kind in a world (enabled, on an active object),
// in the order they became live. Engine behaviours add themselves when
// enabled and leave when disabled, so queries such as "the main camera" or a
// ray cast walk a short list instead of the whole scene. One list per world:
// World::Service<LiveList<T>>().

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  LiveList() { items_.reserve(64); }
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
