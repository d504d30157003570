#pragma once
// Behaviours: the game's code attached to scene objects. The engine runs
// their steps (see World::Step for the frame order):
//   OnCreate      once, while the object is made or copied (before any other step)
//   OnEnable      each time it becomes live (enabled and its object active in the hierarchy)
//   OnFirstActive once, before its first per-frame step
//   OnFrame       every frame while live
//   OnDisable     each time it stops being live (also before destruction)
//   OnDestroy     once, when it or its object is destroyed
// Timed sequences belong to one behaviour and stop when it is disabled or
// destroyed.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace engine {

class Fields;
class SceneObject;
class Transform;
class World;
struct GameTime;

// Gives a behaviour class its type name for scene files and log lines.
#define ENGINE_BEHAVIOUR(Type)                          \
 public:                                                \
  static constexpr std::string_view kTypeName = #Type;  \
  std::string_view TypeName() const override { return kTypeName; }

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  virtual std::string_view TypeName() const { return "Behaviour"; }
  // Declares the fields a scene file may set, by name (see Fields.h).
  virtual void DeclareFields(Fields& fields);

  SceneObject& object() const { return *object_; }
  World& world() const;
  Transform& transform() const;
  const std::string& name() const;  // the object's name
  const GameTime& Time() const;     // game time of the current frame
  double RealTime() const;          // real seconds since start-up

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool isDestroyed() const { return destroyed_; }

  // Timed sequences, started by name. The first step runs at once.
  SequenceId StartSequence(std::string_view name, Sequence sequence);
  void StopSequence(std::string_view name);  // every running one of that name
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;
  int RunningSequenceCount(std::string_view name) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstActive() {}
  // A behaviour without a per-frame step of its own runs this once; the
  // world then leaves it out of the frame's steps.
  virtual void OnFrame() { noFrameStep_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;       // enabled and active in hierarchy, as last told
  bool created_ = false;    // OnCreate has run
  bool started_ = false;    // OnFirstActive has run
  bool destroyed_ = false;
  bool noFrameStep_ = false;  // OnFrame is the base's: nothing to do each frame
  std::uint32_t stepIndex_ = UINT32_MAX;  // place in the world's list of per-frame steps; none: not in it
};

}  // namespace engine
