#include "desktop/AudioClip.h"

#include "desktop/AudioDevice.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace desktop {

float ClipData::seconds() const {
  return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
}

std::optional<ClipData> ClipData::load(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = "Could not read the sound \"" + path + "\": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(file);
    error = "The sound \"" + path + "\" has " + std::to_string(info.channels) +
            " channels; only mono and stereo clips can be played.";
    return std::nullopt;
  }
  ClipData clip;
  clip.channels = info.channels;
  clip.sampleRate = info.samplerate;
  clip.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // Scale floating-point files to the full 16-bit range.
  sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  const sf_count_t got = sf_readf_short(file, clip.samples.data(), info.frames);
  sf_close(file);
  clip.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * static_cast<std::size_t>(info.channels));
  return clip;
}

ClipData ClipData::sine(float frequency, float seconds, int sampleRate, float amplitude) {
  ClipData clip;
  clip.channels = 1;
  clip.sampleRate = sampleRate;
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
  if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
}

AudioClip::AudioClip(AudioClip&& o) noexcept
    : buffer_(std::exchange(o.buffer_, 0u)), seconds_(o.seconds_), channels_(o.channels_) {}

AudioClip& AudioClip::operator=(AudioClip&& o) noexcept {
  if (this != &o) {
    if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
    buffer_ = std::exchange(o.buffer_, 0u);
    seconds_ = o.seconds_;
    channels_ = o.channels_;
  }
  return *this;
}

}  // namespace desktop
