#include "engine/AudioClip.h"

#include <sndfile.h>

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
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    Log::Error("AudioClip: cannot read \"" + file.string() + "\": " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(sf);
    Log::Error("AudioClip: \"" + file.string() + "\" has no usable sound");
    return nullptr;
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  const sf_count_t read = sf_readf_float(sf, samples.data(), info.frames);
  sf_close(sf);
  samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
  return Create(file.stem().string(), std::move(samples), info.channels, info.samplerate);
}

}  // namespace engine
