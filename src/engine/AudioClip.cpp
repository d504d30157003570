#include "engine/AudioClip.h"

#include "engine/ClipDecoder.h"
#include "engine/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels > 0 ? channels : 1;
  clip->frequency_ = frequency > 0 ? frequency : 44100;
  clip->frames_ = static_cast<long>(samples.size() / static_cast<std::size_t>(clip->channels_));
  clip->samples_ = std::move(samples);
  clip->samples_.resize(static_cast<std::size_t>(clip->frames_) * static_cast<std::size_t>(clip->channels_));
  clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, Resources&) {
  std::string error;
  auto decoded = DecodeClip(file.string(), error);
  if (!decoded) {
    Log::Error("AudioClip: cannot read \"" + file.string() + "\": the sound is missing or broken (it " + error + ")");
    return nullptr;
  }
  return Create(file.stem().string(), std::move(decoded->samples), decoded->channels, decoded->frequency);
}

}  // namespace engine
