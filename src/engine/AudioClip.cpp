/*
 * Builds clips in two ways: decoded in full at load, or from the header alone with the samples
 * left for later. Either way channels, frequency, frames and length are known as soon as the clip
 * exists, and a non-empty file path marks the second kind, whose samples are decoded on the first
 * call to samples().
 */
#include "engine/AudioClip.h"

#include "engine/ClipDecoder.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels > 0 ? channels : 1;
  clip->frequency_ = frequency > 0 ? frequency : 44100;
  // Whole frames only: 7 samples in 2 channels give 3 frames, and the resize below drops the
  // seventh.
  clip->frames_ = static_cast<long>(samples.size() / static_cast<std::size_t>(clip->channels_));
  clip->samples_ = std::move(samples);
  clip->samples_.resize(static_cast<std::size_t>(clip->frames_) * static_cast<std::size_t>(clip->channels_));
  clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, Resources& from) {
  if (from.decodeOnUse()) {
    if (const auto header = ReadClipHeader(file.string())) {
      auto clip = std::make_shared<AudioClip>();
      clip->name_ = file.stem().string();
      clip->channels_ = header->channels;
      clip->frequency_ = header->frequency;
      clip->frames_ = header->frames;
      clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
      clip->file_ = file.string();
      return clip;
    }
    // A header that does not tell the length: decoded now, as elsewhere.
  }
  std::string error;
  auto decoded = DecodeClip(file.string(), error);
  if (!decoded) {
    Log::Error("AudioClip: cannot read \"" + file.string() + "\": the sound is missing or broken (it " + error + ")");
    return nullptr;
  }
  return Create(file.stem().string(), std::move(decoded->samples), decoded->channels, decoded->frequency);
}

const std::vector<float>& AudioClip::samples() const {
  // Threads that ask at the same time wait for one decode, and later calls skip it, so the
  // returned vector is not refilled under a reader.
  if (!file_.empty()) std::call_once(decodeOnce_, [this] { DecodeOnUse(); });
  return samples_;
}

void AudioClip::DecodeOnUse() const {
  decodedOnUse_ = true;
  const std::size_t count = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
  std::string error;
  auto decoded = DecodeClip(file_, error);
  if (!decoded) {
    Log::Error("AudioClip: cannot read \"" + file_ + "\": the sound is missing or broken (it " + error + ")");
    samples_.assign(count, 0.0f);  // its length was told at load: it keeps it, in silence
    return;
  }
  // The length stays the one the header told, which the game has timed by.
  samples_ = std::move(decoded->samples);
  // Extra samples are cut and missing ones become silence: a header telling 1000 stereo frames
  // always leaves 2000 values, matching frames() and length().
  samples_.resize(count, 0.0f);
}

}  // namespace engine
