/*
 * Mirrors the engine's live audio sources onto device sources. sync sets the listener and master
 * volume, then finds or makes a voice per live source and passes it to update, which compares the
 * engine's state with what the voice recorded last time to decide on play or stop. clipFor
 * converts and uploads samples on first use and keeps them in clips_, where voices share them. A
 * buffer must therefore be detached from its voices before it is replaced or erased.
 */
#include "desktop/SceneAudio.h"

#include "desktop/AudioDevice.h"

#include "engine/AudioClip.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// A clip the engine stopped this close to its end ran out by itself.
constexpr float kEndSlack = 0.25f;  // seconds

glm::vec3 toOpenAl(glm::vec3 v) { return {v.x, v.y, -v.z}; }

}  // namespace

ClipData clipData(const engine::AudioClip& clip) {
  ClipData data;
  data.channels = std::max(clip.channels(), 1);
  data.sampleRate = std::max(clip.frequency(), 1);
  data.samples.resize(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), data.samples.begin(), [](float s) {
    // Clamping first keeps the product inside 16 bits: 1.5 becomes 32767, and 0.5 gives 16383.5,
    // rounded to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return data;
}

SceneAudio::SceneAudio(AudioDevice& device) : device_(device) { voices_.reserve(32); }

SceneAudio::~SceneAudio() {
  voices_.clear();  // sources before the buffers they play
  clips_.clear();
}

const AudioSource* SceneAudio::voiceOf(const engine::AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.owner == &source) return v.al.get();
  return nullptr;
}

const AudioClip* SceneAudio::clipFor(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!clip) return nullptr;
  auto it = clips_.find(clip.get());
  // An address alone does not identify a clip; an expired entry locks to null and so fails this
  // test.
  if (it != clips_.end() && it->second.source.lock() == clip) return &it->second.buffer;
  if (it != clips_.end()) {
    // The address came back for another clip: no voice may keep the old buffer.
    for (Voice& v : voices_) {
      if (v.clip == clip.get()) {
        v.al->setClip(nullptr);
        v.clip = nullptr;
      }
    }
  }
  Clip entry{clip, AudioClip(device_, clipData(*clip))};
  auto [placed, _] = clips_.insert_or_assign(clip.get(), std::move(entry));
  return &placed->second.buffer;
}

void SceneAudio::update(Voice& v, const engine::AudioSource& s) {
  const engine::AudioClip* clip = s.clip().get();
  if (clip != v.clip) {
    v.al->setClip(clipFor(s.clip()));
    v.clip = clip;
    // Forces a fresh play below if the source is playing the new clip.
    v.playing = false;
  }
  v.al->setLoop(s.loop);
  v.al->setPitch(s.pitch);
  v.al->setVolume(s.volume);

  const bool playing = s.isPlaying();
  // The count catches a replay between two syncs, when isPlaying is true both times.
  if (playing && (!v.playing || s.playCount() != v.playCount)) {
    v.al->play();  // a new Play, from the start
    v.playCount = s.playCount();
  } else if (!playing && v.playing) {
    // lastTime is still the previous sync's value here. The slack grows with pitch: a 2 s clip at
    // pitch 2 counts as run out from 1.5 s.
    const bool ranOut = !s.loop && clip != nullptr && v.lastTime >= clip->length() - kEndSlack * std::max(s.pitch, 0.01f);
    if (!ranOut) v.al->stop();
  }
  v.playing = playing;
  v.lastTime = s.time();
}

void SceneAudio::sync(engine::World& world) {
  // The ears: the live listener, else the camera the view is drawn from.
  const engine::SceneObject* ears = nullptr;
  float master = 1.0f;
  if (const engine::AudioListener* l = engine::AudioListener::Active(world)) {
    ears = &l->object();
    master = l->volume;
  } else if (const engine::Camera* c = engine::Camera::Main(world)) {
    ears = &c->object();
  }
  // With neither listener nor camera, the device keeps its last placement.
  if (ears != nullptr) {
    const engine::Transform& t = ears->transform();
    device_.setListener(toOpenAl(t.position()), toOpenAl(t.forward()), toOpenAl(t.up()));
  }
  device_.setMasterVolume(master);

  for (Voice& v : voices_) v.seen = false;
  for (const engine::AudioSource* s : engine::AudioSource::AllLive(world)) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [s](const Voice& v) { return v.owner == s; });
    if (it == voices_.end()) {
      Voice v;
      v.owner = s;
      v.al = std::make_unique<AudioSource>(device_);
      voices_.push_back(std::move(v));
      it = voices_.end() - 1;
    }
    it->seen = true;
    update(*it, *s);
  }
  // Sources that stopped being live (disabled or destroyed) fall silent.
  std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
  // Dropped voices are gone by now, so they no longer hold clips back. With 10 voices, sweeping
  // starts at 75 clips.
  if (clips_.size() > voices_.size() + 64) {
    std::erase_if(clips_, [this](const auto& e) {
      if (!e.second.source.expired()) return false;
      for (const Voice& v : voices_)
        if (v.clip == e.first) return false;
      return true;
    });
  }
}

}  // namespace desktop
