/*
 * Forwards a behaviour's requests to its object and that object's world, which does the work of
 * liveness and sequences. The object pointer is still null during construction, so these calls are
 * usable only once it has been set.
 */
#include "engine/Behaviour.h"

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::DeclareFields(Fields&) {}

World& Behaviour::world() const { return object_->world(); }
Transform& Behaviour::transform() const { return object_->transform(); }
const std::string& Behaviour::name() const { return object_->name(); }
const GameTime& Behaviour::Time() const { return world().time(); }
double Behaviour::RealTime() const { return world().RealTime(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation or after destruction only the flag changes. Otherwise the world is told the
  // combined state: an enabled behaviour on an inactive object is still not live.
  if (created_ && !destroyed_) world().SetLive(*this, enabled_ && object_->activeInHierarchy());
}

SequenceId Behaviour::StartSequence(std::string_view name, Sequence sequence) {
  return world().StartSequence(*this, name, std::move(sequence));
}

void Behaviour::StopSequence(std::string_view name) { world().StopSequences(*this, name, false); }
void Behaviour::StopAllSequences() { world().StopSequences(*this, {}, true); }
bool Behaviour::IsSequenceRunning(std::string_view name) const { return RunningSequenceCount(name) > 0; }
int Behaviour::RunningSequenceCount(std::string_view name) const { return world().CountSequences(*this, name); }

}  // namespace engine
