#pragma once
// A small pool of scene objects made from one template: a free list of
// objects that may be handed out and a used list of objects handed out.
// The pool owns what it makes; given-back objects stay alive, deactivated,
// and are reused in the order they were given back. Pools share one scene
// singleton slot (reach the dart pool as Factory::Instance()).

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "game/SingletonMono.h"

class Factory : public SingletonMono<Factory> {
  ENGINE_BEHAVIOUR(Factory)
 public:
  using ObjList = std::vector<engine::Ref<engine::SceneObject>>;

  // Copied when the free list is empty; scene field "template".
  std::shared_ptr<const engine::Template> template_;

  void DeclareFields(engine::Fields& f) override;

  // An object from the free list, or a new top-level copy of the template;
  // none (logged) when there is no template to copy.
  engine::SceneObject* Produce();
  // Gives `obj` back: OnBeforeRecycle always runs; only an object of the
  // used list moves to the free list.
  void Recycle(engine::SceneObject* obj);
  // Takes every handed-out object back at once (deactivated, no hook).
  void ClearFactory();

  const ObjList& freeObjects() const { return freeObjList; }  // read-only, for tests
  const ObjList& usedObjects() const { return usedObjList; }  // read-only, for tests

 protected:
  // A pool without a creation step of its own logs a line and runs InitFactory.
  void OnCreate() override;
  virtual void InitFactory() {}
  virtual void OnAfterProduce(engine::SceneObject* obj);   // base: activates obj
  virtual void OnBeforeRecycle(engine::SceneObject* obj);  // base: deactivates obj

  ObjList freeObjList;  // empty at construction
  ObjList usedObjList;  // empty at construction
};
