#pragma once
// The scene-singleton base of the game's managers. `SingletonMono<T>::Instance()`
// finds the one T in the scene on first use, makes one if there is none,
// keeps it across scene loads, refuses a second one, and hands out none once
// an object of type T has been destroyed (the application is shutting down).
// Each T has its own class-wide fields.

#include <mutex>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  // Set once an object of type T has been destroyed; never cleared.
  static inline bool applicationIsQuitting = false;

  // Reading Instance: the registered T, or the one in the scene, or a new
  // one on an object of its own; none while quitting.
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + std::string(T::kTypeName) +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> hold(_lock);
    if (_instance) return _instance.get();

    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    _instance = world->FindFirst<T>();
    if (world->Count<T>() > 1) {
      engine::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it." +
          std::string(T::kTypeName));
      return _instance.get();
    }
    if (!_instance) {
      engine::SceneObject& holder = world->CreateObject("(singleton) " + std::string(T::kTypeName));
      _instance = &holder.Add<T>();
      world->KeepAcrossLoads(holder);
      engine::Log::Info("[Singleton] An instance of " + std::string(T::kTypeName) +
                        " is needed in the scene, so '" + holder.name() +
                        "' was created and kept across scene loads.");
    } else {
      world->KeepAcrossLoads(_instance->object());
    }
    return _instance.get();
  }

  // Writing Instance: registers `value` unless one is registered already,
  // in which case `value`'s object is destroyed.
  static void SetInstance(T* value) {
    if (!value) return;
    if (_instance) {
      value->world().Destroy(value->object());
      return;
    }
    _instance = value;
    value->world().KeepAcrossLoads(value->object());
  }

  // Tests that run several worlds in one process start each from scratch.
  static void ResetClassState() {
    _instance = nullptr;
    applicationIsQuitting = false;
  }

 protected:
  // Subclasses that have a destruction step of their own call this first.
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline engine::Ref<T> _instance;
  static inline std::mutex _lock;
};
