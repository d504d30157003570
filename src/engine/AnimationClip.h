#pragma once
// An animation clip: curves that move transforms over time, and events that
// call a behaviour's method by name when the clip passes a time (often its
// end). Loaded by path from JSON ("Animations/HandTransLaunch"):
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "Dart", "property": "position",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 1]}]}],
//    "events": [{"time": 0.5, "function": "FadeCamera"}]}
// "path" is a child path below the animated object ("" for the object
// itself); "property" is "position", "rotation" (Euler degrees) or "scale",
// all local. Values are interpolated linearly (rotations spherically); before
// the first key a curve holds the first value, after the last the last one.
// The clip's name is its file name.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Resources;
class SceneObject;

enum class AnimatedProperty { Position, Rotation, Scale };

struct Keyframe {
  float time = 0.0f;  // seconds
  vec3 value{0.0f};   // rotation keys: Euler degrees
};

struct AnimationCurve {
  std::string path;  // below the animated object; "" = itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // by time
  // Rotation keys turned into rotations once, when the clip is read; empty
  // (a curve made in code) turns them as they are sampled.
  std::vector<quat> rotations;
  vec3 Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0.0f;     // seconds into the clip
  std::string function;  // the method to call (see AnimationEventReceiver)
};

// Behaviours whose methods clips may call: the player or animator on the same
// object hands each event's function name to every receiver on its object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view function) = 0;
};

class AnimationClip {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".json"};
  static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& file, Resources& from);
  // Reads clip JSON; none and a message in `error` when it is broken.
  static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string name, std::string& error);

  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;    // wraps around instead of holding its last pose
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // by time
};

// A clip bound to the objects it moves, with the play-back rules shared by
// the animator and the clip player. Binding allocates; sampling does not.
class ClipBinding {
 public:
  ClipBinding() = default;
  ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root);

  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  // Poses the bound objects at `time` seconds (wrapped or held per the clip).
  void Sample(float time) const;
  // Calls the events whose time lies in (from, to] (wrapping for looping
  // clips), on the receivers of the root object. Calls at most one lap.
  void FireEvents(float from, float to) const;

 private:
  std::shared_ptr<const AnimationClip> clip_;
  Ref<SceneObject> root_;
  std::vector<Ref<SceneObject>> targets_;  // one per curve; none when the path is missing
};

}  // namespace engine
