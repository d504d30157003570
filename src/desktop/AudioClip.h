#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Decoded sound in memory: 16-bit samples, channels interleaved.
struct ClipData {
  int channels = 1;                    // 1 = mono (placed in 3D), 2 = stereo (never placed)
  int sampleRate = 44100;              // frames per second
  std::vector<std::int16_t> samples;   // frames * channels

  float seconds() const;               // length at pitch 1
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }

  // Reads WAV, Ogg Vorbis, FLAC (whatever libsndfile reads); nullopt and a message on failure.
  static std::optional<ClipData> load(const std::string& path, std::string& error);
  // A mono sine tone (tests, beeps).
  static ClipData sine(float frequency, float seconds, int sampleRate = 44100, float amplitude = 0.5f);  // Hz, s, Hz, 0..1
};

class AudioDevice;

// A clip uploaded to an OpenAL buffer. With no sound device it keeps only its
// length. Destroy clips before their device.
class AudioClip {
public:
  AudioClip() = default;
  AudioClip(const AudioDevice& device, const ClipData& data);
  ~AudioClip();
  AudioClip(AudioClip&& other) noexcept;
  AudioClip& operator=(AudioClip&& other) noexcept;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  unsigned buffer() const { return buffer_; }  // OpenAL name; 0 when silent
  float seconds() const { return seconds_; }   // length at pitch 1
  int channels() const { return channels_; }

private:
  unsigned buffer_ = 0;
  float seconds_ = 0;
  int channels_ = 0;
};

}  // namespace desktop
