// libFuzzer target of the sound clip reader (WAV, Ogg Vorbis, FLAC): any
// bytes give a clip of at most ten minutes, mono or stereo, whose samples
// fill whole frames, or none with a message; never an exception, a huge
// allocation or a leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "engine/ClipDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::WriteInput("clip", data, size);
  std::string error;
  const auto clip = engine::DecodeClip(file.string(), error);
  if (!clip) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (clip->channels < 1 || clip->channels > engine::kMaxClipChannels) std::abort();
  if (clip->frequency < 1 || clip->frequency > engine::kMaxClipFrequency) std::abort();
  if (clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0) std::abort();
  const double seconds = static_cast<double>(clip->samples.size() / static_cast<std::size_t>(clip->channels)) /
                         clip->frequency;
  if (seconds > engine::kMaxClipSeconds) std::abort();
  return 0;
}
