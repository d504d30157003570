/*
 * Wraps one OpenAL source: settings go to OpenAL as they are made, and the clip's buffer is
 * attached by setClip and started by play. When no source could be made its name stays 0, and
 * every call that would reach OpenAL checks for that first.
 */
#include "desktop/AudioSource.h"

#include "desktop/AudioClip.h"
#include "desktop/AudioDevice.h"

#include <AL/al.h>

#include <algorithm>

namespace desktop {

AudioSource::AudioSource(const AudioDevice& device) {
  if (!device.available()) return;
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR) {
    source_ = 0;
    return;
  }
  // A position of zero relative to the listener keeps the sound with the listener wherever it
  // moves.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
}

AudioSource::~AudioSource() {
  if (source_ == 0) return;
  alSourceStop(source_);
  alDeleteSources(1, &source_);
}

void AudioSource::setClip(const AudioClip* clip) {
  clip_ = clip;
  if (source_ == 0) return;
  // OpenAL rejects a change of buffer while the source is playing or paused.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, clip != nullptr ? static_cast<ALint>(clip->buffer()) : 0);
}

void AudioSource::play() {
  if (source_ == 0 || clip_ == nullptr || clip_->buffer() == 0) return;
  // Without the rewind, a paused source would resume where it stopped.
  alSourceRewind(source_);
  alSourcePlay(source_);
}

void AudioSource::stop() {
  if (source_ != 0) alSourceStop(source_);
}

void AudioSource::pause() {
  if (source_ != 0) alSourcePause(source_);
}

bool AudioSource::playing() const {
  if (source_ == 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (source_ != 0) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.01f, 10.0f);
  if (source_ != 0) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::max(volume, 0.0f);
  if (source_ != 0) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::setSpatial(bool spatial) {
  if (source_ == 0) return;
  alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  // The old world position would otherwise be read as an offset from the listener.
  if (!spatial) alSource3f(source_, AL_POSITION, 0, 0, 0);
}

void AudioSource::setPosition(const glm::vec3& p) {
  if (source_ != 0) alSource3f(source_, AL_POSITION, p.x, p.y, p.z);
}

}  // namespace desktop
