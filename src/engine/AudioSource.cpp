/*
 * Tracks playback as a flag and a position, without producing sound itself. Play and Stop both
 * rewind, and the frame step moves the position until the clip's end wraps or stops it.
 */
#include "engine/AudioSource.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void AudioSource::DeclareFields(Fields& f) {
  f.Field("clip", clip_);
  f.Field("loop", loop);
  f.Field("pitch", pitch);
  f.Field("volume", volume);
  f.Field("playOnAwake", playOnAwake);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  time_ = 0.0f;
  playing_ = clip_ != nullptr && isActiveAndEnabled();
  if (playing_) ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.0f;
}

void AudioSource::OnEnable() {
  world().Service<LiveList<AudioSource>>().Add(this);
  if (playOnAwake) Play();
}

void AudioSource::OnFrame() {
  if (!playing_ || !clip_) return;
  // Sound runs in real time: a paused game (time scale 0) still plays.
  time_ += Time().unscaledDeltaTime * std::max(pitch, 0.0f);
  const float length = clip_->length();
  if (time_ < length) return;
  // A looping clip of no length stops too, since fmod by zero gives no number. Otherwise the
  // overshoot is kept: 2.1 seconds in a 2 second clip continues at 0.1.
  if (loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::OnDisable() {
  Stop();
  world().Service<LiveList<AudioSource>>().Remove(this);
}

const std::vector<AudioSource*>& AudioSource::AllLive(World& world) {
  return world.Service<LiveList<AudioSource>>().items();
}

}  // namespace engine
