/*
 * Plays a state machine whose states each sample one clip. Rebind turns the names in the scene
 * data into indices, held in lists parallel to the states and transitions, and the frame step
 * works on those indices, so EnsureBound has to run before they are used. Enter makes a state
 * current and poses it at once. Each frame then takes at most one transition, moves the state's
 * time on, poses the objects and fires the events passed on the way.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void AnimatorParameter::DeclareFields(Fields& f) {
  f.Field("name", name);
  f.Field("value", value);
}

void AnimatorCondition::DeclareFields(Fields& f) {
  f.Field("parameter", parameter);
  f.Field("value", value);
}

void AnimatorState::DeclareFields(Fields& f) {
  f.Field("name", name);
  f.Field("clip", clip);
  f.Field("speed", speed);
}

void AnimatorTransition::DeclareFields(Fields& f) {
  f.Field("from", from);
  f.Field("to", to);
  f.Field("hasExitTime", hasExitTime);
  f.Field("exitTime", exitTime);
  f.Field("conditions", conditions);
}

void Animator::DeclareFields(Fields& f) {
  f.Field("speed", speed);
  f.Field("defaultState", defaultState);
  f.Field("parameters", parameters);
  f.Field("states", states);
  f.Field("transitions", transitions);
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Resolves clips and names by position: entry i of each list belongs to state or transition i, so
// all of them are rebuilt together.
void Animator::Rebind() {
  bindings_.clear();
  for (const AnimatorState& s : states) bindings_.emplace_back(s.clip, object());
  transitionFrom_.clear();
  transitionTo_.clear();
  for (const AnimatorTransition& t : transitions) {
    const bool any = t.from.empty() || t.from == "Any";
    const int from = any ? -1 : FindState(t.from);
    const int to = FindState(t.to);
    if ((!any && from < 0) || to < 0)
      Log::Warning("Animator on '" + object().Path() + "': a transition names a missing state (\"" + t.from +
                   "\" -> \"" + t.to + "\"); it never fires");
    // A missing source is stored as -2 because FindState's -1 would read as "any state": a
    // misspelt "Idel" would otherwise leave every state.
    transitionFrom_.push_back(any ? -1 : (from < 0 ? -2 : from));
    transitionTo_.push_back(to);
  }
  bound_ = true;
  // With three states cut to two, a current index of 2 would run off the lists; -1 makes the next
  // frame enter the default state.
  if (current_ >= static_cast<int>(states.size())) current_ = -1;
}

void Animator::Enter(int state, float time) {
  current_ = state;
  stateTime_ = time;
  if (current_ >= 0) bindings_[static_cast<std::size_t>(current_)].Sample(stateTime_);
}

// Compares counts only, so a clip swapped or a state renamed in place needs an explicit Rebind.
void Animator::EnsureBound() {
  if (!bound_ || bindings_.size() != states.size() || transitionTo_.size() != transitions.size()) Rebind();
}

// A default name that matches no state falls back to the first one; with no states at all the
// index stays -1 and nothing is posed.
void Animator::EnterDefault() {
  int start = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
  if (start < 0 && !states.empty()) start = 0;
  Enter(start, 0.0f);
}

void Animator::OnEnable() {
  // Each time it comes back it starts over in its default state; parameters stay.
  EnsureBound();
  EnterDefault();
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = FindParameter(name);
  if (i >= 0) {
    parameters[static_cast<std::size_t>(i)].value = value;
    return;
  }
  // Callers may set a parameter every frame, so each unknown name is logged once and remembered.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  Log::Warning("Animator on '" + object().Path() + "' has no parameter \"" + std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindParameter(name);
  return i >= 0 && parameters[static_cast<std::size_t>(i)].value;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  EnsureBound();
  const int s = FindState(stateName);
  if (s < 0) {
    Log::Warning("Animator on '" + object().Path() + "' has no state \"" + std::string(stateName) + "\"");
    return;
  }
  const auto& clip = states[static_cast<std::size_t>(s)].clip;
  // Playing from 0.5 in a 2 second clip starts at 1 second. The value is not clamped.
  Enter(s, clip ? normalizedTime * clip->length : 0.0f);
}

std::string_view Animator::currentState() const {
  return current_ >= 0 ? std::string_view(states[static_cast<std::size_t>(current_)].name) : std::string_view();
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const auto& clip = states[static_cast<std::size_t>(current_)].clip;
  // A state without a clip, or with one of no length, counts as played to its end, which avoids
  // dividing by zero and lets an exit time of 1 pass at once.
  return clip && clip->length > 0.0f ? stateTime_ / clip->length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // An empty list holds, and an unknown parameter reads as false, so it satisfies a condition that
  // wants false.
  for (const AnimatorCondition& c : t.conditions)
    if (GetBool(c.parameter) != c.value) return false;
  return true;
}

void Animator::OnFrame() {
  EnsureBound();
  if (current_ < 0) EnterDefault();
  if (current_ < 0) return;
  // 1. At most one transition, the first that applies.
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const int from = transitionFrom_[i], to = transitionTo_[i];
    if (to < 0 || from == -2) continue;
    // Without the test for its own target, an "any" transition whose conditions stay true would
    // restart that state every frame.
    if (from == -1 ? to == current_ : from != current_) continue;
    const AnimatorTransition& t = transitions[i];
    // State time is not wrapped for looping clips: 1 second into a 0.5 second clip gives 2, so an
    // exit time of 2 waits for two laps.
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    Enter(to, 0.0f);
    break;
  }
  // 2. Play the state on.
  const std::size_t s = static_cast<std::size_t>(current_);
  const float dt = Time().deltaTime * speed * states[s].speed;
  // A negative speed holds the pose as zero does; no events fire because no time passes.
  if (dt <= 0.0f) {
    bindings_[s].Sample(stateTime_);
    return;
  }
  const float before = stateTime_;
  stateTime_ += dt;
  bindings_[s].Sample(stateTime_);
  bindings_[s].FireEvents(before, stateTime_);  // after the pose: an end event sees the last frame
}

}  // namespace engine
