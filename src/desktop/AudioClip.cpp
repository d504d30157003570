/*
 * Turns a sound file or a computed tone into 16-bit samples, then uploads them to an OpenAL
 * buffer. ClipData is plain memory and needs no device; AudioClip takes its length and channel
 * count from it and owns the buffer's name, where 0 means there is none.
 */
#include "desktop/AudioClip.h"

#include "desktop/AudioDevice.h"

#include <AL/al.h>

#include "engine/ClipDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace desktop {

float ClipData::seconds() const {
  return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
}

std::optional<ClipData> ClipData::load(const std::string& path, std::string& error) {
  auto decoded = engine::DecodeClip(path, error);
  if (!decoded) {
    // The decoder's own message, already in error, becomes the end of the new one.
    error = "Could not read the sound \"" + path + "\": it is missing or broken (it " + error + ")";
    return std::nullopt;
  }
  ClipData clip;
  clip.channels = decoded->channels;
  clip.sampleRate = decoded->frequency;
  clip.samples.resize(decoded->samples.size());
  // Floating-point samples to the full 16-bit range.
  std::transform(decoded->samples.begin(), decoded->samples.end(), clip.samples.begin(), [](float s) {
    // Clamping first keeps loud samples from overflowing: 1.0 and above give 32767, -1.0 and below
    // give -32767, and 0.5 gives 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return clip;
}

ClipData ClipData::sine(float frequency, float seconds, int sampleRate, float amplitude) {
  ClipData clip;
  clip.channels = 1;
  clip.sampleRate = sampleRate;
  // A negative length counts as zero, and a part of a frame is cut off: 0.5 s at 44100 Hz gives
  // 22050 frames.
  const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
  clip.samples.resize(frames);
  const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
  for (std::size_t i = 0; i < frames; ++i) {
    const double v = std::sin(step * static_cast<double>(i)) * std::clamp(amplitude, 0.0f, 1.0f);
    clip.samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
  }
  return clip;
}

AudioClip::AudioClip(const AudioDevice& device, const ClipData& data)
    : seconds_(data.seconds()), channels_(data.channels) {
  if (!device.available() || data.samples.empty()) return;
  // Clears any older error, so the check below speaks only for this upload.
  alGetError();
  alGenBuffers(1, &buffer_);
  const ALenum format = data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer_, format, data.samples.data(),
               static_cast<ALsizei>(data.samples.size() * sizeof(std::int16_t)), data.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer_);
    buffer_ = 0;
  }
}

AudioClip::~AudioClip() {
  // OpenAL does not delete a buffer that is still attached to a source, so sources must let go of
  // the clip first.
  if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
}

AudioClip::AudioClip(AudioClip&& o) noexcept
    : buffer_(std::exchange(o.buffer_, 0u)), seconds_(o.seconds_), channels_(o.channels_) {}

AudioClip& AudioClip::operator=(AudioClip&& o) noexcept {
  if (this != &o) {
    if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
    // Leaves 0 in the other clip, so its destructor does not delete the buffer now owned here.
    buffer_ = std::exchange(o.buffer_, 0u);
    seconds_ = o.seconds_;
    channels_ = o.channels_;
  }
  return *this;
}

}  // namespace desktop
