#pragma once
// A scene object: a name, active flags, a transform, a tag and a layer,
// ordered children and behaviours. The world owns the top-level objects;
// each object owns its children and behaviours.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const { return children_[index].get(); }
  // A direct child by name, or a path of names separated by '/' ("Hand/Dart").
  // Inactive children are found too.
  SceneObject* FindChild(std::string_view nameOrPath) const;
  // The first descendant (depth first, in child order) with that name.
  SceneObject* FindDescendant(std::string_view name) const;
  // Moves this object under `newParent` (none: to the top level). With
  // keepWorld the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* newParent, bool keepWorld = false);
  bool IsChildOf(const SceneObject& ancestor) const;
  std::string Path() const;  // names from the top, joined by '/'

  // Active flags: its own, and in the hierarchy (own and every ancestor's).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }  // index in the world's layer table; 0 "Default"
  void SetLayer(int layer) { layer_ = layer; }

  // Behaviours. Add runs the creation step at once (or, while a template is
  // being copied, when the copy is complete), then the enabled step if live.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddBehaviour(std::move(owned));
    return ref;
  }
  Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);

  // The first behaviour of type T on this object, or none.
  template <class T>
  T* Get() const {
    // The last answer is kept: the game asks one object for the same type
    // many times a frame, and each search is a dynamic cast per behaviour.
    if (lastGet_.type == &typeid(T) && lastGet_.version == behavioursVersion_) return static_cast<T*>(lastGet_.found);
    T* found = nullptr;
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroyed_) {
        found = t;
        break;
      }
    lastGet_ = {&typeid(T), behavioursVersion_, found};
    return found;
  }
  // The first behaviour of type T on this object or below it (depth first).
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const auto& c : children_)
      if (T* t = c->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroyed_) out.push_back(t);
    for (const auto& c : children_) c->GetAllInChildren<T>(out, includeInactive);
  }
  std::size_t BehaviourCount() const { return behaviours_.size(); }
  Behaviour* BehaviourAt(std::size_t index) const { return behaviours_[index].get(); }

  // Survives loading another scene (only for top-level objects; a child
  // moves its top-level ancestor along).
  bool keptAcrossLoads() const { return keptAcrossLoads_; }
  bool isDestroyed() const { return destroyed_; }

 private:
  friend class World;
  friend class Behaviour;

  void UpdateActiveInHierarchy(bool parentActive);

  World& world_;
  std::string name_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  // Grows whenever a behaviour is added or destroyed, so Get's kept answer
  // is never stale.
  std::uint64_t behavioursVersion_ = 0;
  struct LastGet {
    const std::type_info* type = nullptr;
    std::uint64_t version = 0;
    void* found = nullptr;  // a T* of that type, or none
  };
  mutable LastGet lastGet_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keptAcrossLoads_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
