#pragma once
// A state-machine animator: states that each play a clip, bool parameters,
// and transitions between states when their conditions hold. It advances in
// its per-frame step by game time times `speed` (0 freezes it) and poses the
// objects of the current state's clip below its own object. Transitions cut
// at once (no blending); the new state's clip starts from 0. A clip's events
// call methods of the AnimationEventReceivers on the animator's object.
//
// Scene fields:
//   "speed": 1, "defaultState": "Idle",
//   "parameters": [{"name": "isGrabbing", "value": false}],
//   "states": [{"name": "Idle", "clip": "Animations/HandIdle", "speed": 1}],
//   "transitions": [{"from": "Idle", "to": "Grab", "hasExitTime": false, "exitTime": 1,
//                    "conditions": [{"parameter": "isGrabbing", "value": true}]}]
// A transition "from" "" (or "Any") leaves any state but its own target. With
// hasExitTime it waits until the state has played exitTime of its clip
// (1 = to its end); all conditions must hold. One transition a frame, the
// first in list order that applies.

#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  bool value = false;
  void DeclareFields(Fields& f);
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // the value the parameter must have
  void DeclareFields(Fields& f);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: the state holds no pose
  float speed = 1.0f;  // factor on the animator's speed
  void DeclareFields(Fields& f);
};

struct AnimatorTransition {
  std::string from;  // "" or "Any": from any state
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // fraction of the state's clip
  std::vector<AnimatorCondition> conditions;
  void DeclareFields(Fields& f);
};

class Animator : public Behaviour {
  ENGINE_BEHAVIOUR(Animator)
 public:
  float speed = 1.0f;  // playback speed factor; 0 freezes the animator
  std::string defaultState;  // "" = the first state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  void DeclareFields(Fields& f) override;

  // Bool parameters. Setting one the animator lacks logs a warning once and
  // changes nothing; reading it gives false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetSpeed(float value) { speed = value; }

  // Jumps to a state and plays its clip from `normalizedTime` (0..1).
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  std::string_view currentState() const;   // "" before the first step
  float stateTime() const { return stateTime_; }  // seconds into the current state
  float normalizedTime() const;  // state time / clip length (may pass 1)
  // Rebuilds the bindings after the objects below changed (a change in the
  // number of states or transitions is noticed by itself).
  void Rebind();

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  void Enter(int state, float time);
  void EnterDefault();
  void EnsureBound();
  bool ConditionsHold(const AnimatorTransition& t) const;

  std::vector<ClipBinding> bindings_;  // one per state
  std::vector<int> transitionFrom_;    // state index per transition; -1 any
  std::vector<int> transitionTo_;
  int current_ = -1;
  float stateTime_ = 0.0f;
  bool bound_ = false;
  std::vector<std::string> warned_;
};

}  // namespace engine
