/*
 * Keeps a world's live listeners in a list owned by that world, joined on enable and left on
 * disable; the front entry is the one heard, and an empty list gives null.
 */
#include "engine/AudioListener.h"

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void AudioListener::DeclareFields(Fields& f) { f.Field("volume", volume); }

void AudioListener::OnEnable() { world().Service<LiveList<AudioListener>>().Add(this); }
void AudioListener::OnDisable() { world().Service<LiveList<AudioListener>>().Remove(this); }

const std::vector<AudioListener*>& AudioListener::AllLive(World& world) {
  return world.Service<LiveList<AudioListener>>().items();
}

AudioListener* AudioListener::Active(World& world) {
  const auto& all = AllLive(world);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
