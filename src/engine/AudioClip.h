#pragma once
// A decoded sound: float samples (-1..1), channels interleaved. Loaded by
// path ("Audio/NumberLoud/60") from a WAV, Ogg Vorbis or FLAC file (see
// ClipDecoder); a missing file is none, an unreadable one is none and logged.
// Where the resources decode on use (a headless run, which plays nothing),
// a load reads only the file's header and the samples are decoded when first
// asked for; a file that then fails to decode logs it and plays silence.

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class AudioClip {
 public:
  static constexpr std::array<std::string_view, 3> kExtensions{".wav", ".ogg", ".flac"};
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, Resources& from);
  // A clip made in code (tests, tones): frames x channels samples.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                           int frequency);

  const std::string& name() const { return name_; }     // the file name without extension
  int channels() const { return channels_; }            // 1 mono, 2 stereo
  int frequency() const { return frequency_; }          // frames per second
  long frames() const { return frames_; }               // samples per channel
  float length() const { return length_; }              // seconds at pitch 1
  const std::vector<float>& samples() const;  // interleaved
  bool decoded() const { return file_.empty() || decodedOnUse_; }  // samples in memory

 private:
  void DecodeOnUse() const;

  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  long frames_ = 0;
  float length_ = 0.0f;
  mutable std::vector<float> samples_;
  std::string file_;  // the file still to decode; empty once decoded at load or made in code
  mutable std::once_flag decodeOnce_;
  mutable bool decodedOnUse_ = false;
};

}  // namespace engine
