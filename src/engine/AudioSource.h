#pragma once
// A source that plays one clip at a time. Headless it only keeps state: the
// play position advances with real frame time (times pitch), and a clip that
// does not loop stops at its end. The desktop layer plays what it says.
// Starting a clip replaces what the source was playing; setting the clip
// stops the source; playing with no clip plays nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
  ENGINE_BEHAVIOUR(AudioSource)
 public:
  bool loop = false;         // start again at the end
  float pitch = 1.0f;        // playback speed factor; 1 = as recorded
  float volume = 1.0f;       // 0..1
  bool playOnAwake = false;  // start the clip each time the source becomes live

  void DeclareFields(Fields& f) override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);  // stops the source
  void Play();  // from the start; nothing without a clip or while not live
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }  // seconds into the clip
  // Counts every Play that started a clip: the desktop layer restarts its
  // voice when it changes.
  std::uint32_t playCount() const { return playCount_; }

  static const std::vector<AudioSource*>& AllLive(World& world);

 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const AudioClip> clip_;
  bool playing_ = false;
  float time_ = 0.0f;
  std::uint32_t playCount_ = 0;
};

}  // namespace engine
