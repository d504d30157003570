/*
 * Hands out pooled objects and takes them back. Produce moves an object from the free list, or a
 * fresh copy of the template, to the used list and then runs OnAfterProduce; Recycle runs
 * OnBeforeRecycle and moves it back. ClearFactory returns everything at once without the hook.
 */
#include "play/Factory.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"

void Factory::DeclareFields(engine::Fields& f) { f.Field("template", template_); }

void Factory::OnCreate() {
  engine::Log::Info("Factory: init " + object().name());
  InitFactory();
}

engine::SceneObject* Factory::Produce() {
  engine::SceneObject* obj = nullptr;
  // Objects destroyed behind the pool's back (a scene load) are dropped.
  while (!obj && !freeObjList.empty()) {
    // Oldest first, and a dead reference is erased as it is met: from [dead, A, B] this returns A
    // and leaves [B].
    obj = freeObjList.front().get();
    freeObjList.erase(freeObjList.begin());
  }
  if (!obj) {
    if (!template_) {
      engine::Log::Error("Factory '" + object().name() + "' has no template to copy: set its \"template\" field");
      return nullptr;
    }
    obj = world().Instantiate(*template_);
    if (!obj) return nullptr;
  }
  usedObjList.emplace_back(obj);
  OnAfterProduce(obj);
  return obj;
}

void Factory::Recycle(engine::SceneObject* obj) {
  if (!obj) return;
  OnBeforeRecycle(obj);
  auto it = std::find(usedObjList.begin(), usedObjList.end(), obj);
  // An object given back twice stops here the second time, so it cannot enter the free list twice
  // and be handed out to two users.
  if (it == usedObjList.end()) return;
  usedObjList.erase(it);
  freeObjList.emplace_back(obj);
}

void Factory::ClearFactory() {
  if (usedObjList.empty()) return;
  std::vector<engine::SceneObject*> detached;
  for (const auto& ref : usedObjList) {
    engine::SceneObject* obj = ref.get();
    if (!obj) continue;
    obj->SetActive(false);
    if (engine::SceneObject* parent = obj->parent()) {
      // Every child of the parent goes to the top level, keeping its place.
      detached.clear();
      // The children are copied out first, because SetParent changes the parent's child list and
      // would upset a loop over it.
      for (std::size_t i = 0; i < parent->ChildCount(); ++i) detached.push_back(parent->Child(i));
      for (engine::SceneObject* child : detached) child->SetParent(nullptr, true);
    }
    freeObjList.push_back(ref);
  }
  usedObjList.clear();
}

void Factory::OnAfterProduce(engine::SceneObject* obj) { obj->SetActive(true); }

void Factory::OnBeforeRecycle(engine::SceneObject* obj) { obj->SetActive(false); }
