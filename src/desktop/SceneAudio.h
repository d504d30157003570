#pragma once

#include "desktop/AudioClip.h"
#include "desktop/AudioSource.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class World;
}  // namespace engine

namespace desktop {

class AudioDevice;

// Plays an engine world's audio model through OpenAL: one OpenAL source per
// live engine audio source, following its clip, play, stop, loop, pitch and
// volume each frame; the listener follows the live audio listener (else the
// main camera), z negated into OpenAL's right-handed axes, with its volume
// as the master volume. Engine sources have no position of their own in the
// mix: they sound beside the listener. The engine keeps its own timing (it
// plays on with no sound device); a clip it let end by itself is left to
// finish its last samples. Destroy before the device.
class SceneAudio {
public:
  explicit SceneAudio(AudioDevice& device);
  ~SceneAudio();
  SceneAudio(const SceneAudio&) = delete;
  SceneAudio& operator=(const SceneAudio&) = delete;

  // Call once a frame, after the world's step.
  void sync(engine::World& world);

  std::size_t voiceCount() const { return voices_.size(); }  // OpenAL sources in use
  std::size_t clipCount() const { return clips_.size(); }    // clips uploaded
  // The OpenAL source of an engine source, or none (tests).
  const AudioSource* voiceOf(const engine::AudioSource& source) const;

private:
  struct Clip {
    std::weak_ptr<const engine::AudioClip> source;
    AudioClip buffer;
  };
  struct Voice {
    const engine::AudioSource* owner = nullptr;
    std::unique_ptr<AudioSource> al;
    const engine::AudioClip* clip = nullptr;
    std::uint32_t playCount = 0;  // the engine's count when this voice last started
    bool playing = false;         // the engine said playing last frame
    float lastTime = 0;           // seconds into the clip the engine said last frame
    bool seen = false;
  };

  const AudioClip* clipFor(const std::shared_ptr<const engine::AudioClip>& clip);
  void update(Voice& voice, const engine::AudioSource& source);

  AudioDevice& device_;
  std::vector<Voice> voices_;
  std::unordered_map<const engine::AudioClip*, Clip> clips_;
};

// Engine samples (floats -1..1) as 16-bit samples.
ClipData clipData(const engine::AudioClip& clip);

}  // namespace desktop
