#pragma once
// Decodes a sound file (WAV, FLAC and what else libsndfile reads; Ogg
// Vorbis through libvorbisfile) into float samples. Every failure is a
// message, never an exception or a leak: the decoder reads to the end of the
// stream rather than trusting the length its header claims, and refuses a
// clip longer than kMaxClipSeconds or one that holds no sound at all.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedClip {
  int channels = 1;            // interleaved in samples
  int frequency = 44100;       // frames per second
  std::vector<float> samples;  // -1..1, frames * channels
};

inline constexpr double kMaxClipSeconds = 600.0;  // ten minutes: longer is a broken header
inline constexpr int kMaxClipChannels = 2;  // mono or stereo: what the audio device plays
inline constexpr int kMaxClipFrequency = 384000;  // Hz

// The clip, or none and `error` saying why (without the file's name).
std::optional<DecodedClip> DecodeClip(const std::string& file, std::string& error);

// What a sound file's header says, without decoding its samples.
struct ClipHeader {
  int channels = 1;
  int frequency = 44100;
  long frames = 0;  // per channel
};

// The header when it is sound and states the clip's exact length (a WAV's
// or FLAC's frame count, an Ogg stream's sample total); none otherwise, and
// the clip must then be decoded to know it.
std::optional<ClipHeader> ReadClipHeader(const std::string& file);

}  // namespace engine
