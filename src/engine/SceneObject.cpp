/*
 * Implements the tree operations of a scene object: lookup by name or path, reparenting, active
 * flags and adding behaviours. Changes of structure go through the world, which detaches, adopts
 * and attaches, while the name lookups only walk the child lists and skip destroyed objects.
 * activeInHierarchy_ is a stored result, so a change of the own flag is pushed down the subtree
 * before the world refreshes the object.
 */
#include "engine/SceneObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// Takes one path part per pass and descends to the first live child of that name, with no return
// to a later sibling of the same name if the rest fails. Empty parts are skipped, so "Hand//Dart"
// equals "Hand/Dart"; an empty path gives none.
SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const SceneObject* at = this;
  while (!nameOrPath.empty()) {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (SceneObject* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (destroyed_ || newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("SetParent: '" + Path() + "' cannot become a child of its own descendant");
    return;
  }
  // Read before the move, since world values depend on the current parent.
  const vec3 pos = transform_.position();
  const quat rot = transform_.rotation();
  const vec3 scale = transform_.lossyScale();
  world_.Adopt(world_.Detach(*this), newParent);
  if (keepWorld) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const vec3 parentScale = newParent ? newParent->transform_.lossyScale() : vec3(1.0f);
    // Own world scale 3 under a parent of scale 2 gives local 1.5.
    transform_.localScale = scale / parentScale;
  }
  world_.Refresh(*this);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  world_.Refresh(*this);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

Behaviour& SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& ref = *behaviour;
  world_.Attach(*this, std::move(behaviour));
  return ref;
}

}  // namespace engine
