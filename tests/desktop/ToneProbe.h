#pragma once
// Reads what the OpenAL wave writer wrote: the frequency of a tone, and
// temporary files and an OpenAL configuration that sends sound to a file.

#include "desktop/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace toneprobe {

inline std::filesystem::path tempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("desktop_" + std::to_string(getpid()) + "_" + name);
}

// Points OpenAL at its wave writer, mono at 48 kHz, writing `wav`; returns the
// configuration file (remove it afterwards).
inline std::filesystem::path useWaveWriter(const std::filesystem::path& wav, const std::string& name) {
  const std::filesystem::path conf = tempFile(name + ".conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=48000\nchannels=mono\n[wave]\nfile=" << wav.string()
                      << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  return conf;
}

// Frequency of channel 0 from rising zero crossings over the part that sounds.
inline double measuredFrequency(const desktop::ClipData& clip) {
  const auto ch = static_cast<std::size_t>(clip.channels);
  std::size_t first = clip.frames();
  std::size_t last = 0;
  for (std::size_t i = 0; i < clip.frames(); ++i) {
    if (std::abs(clip.samples[i * ch]) > 2000) {
      first = std::min(first, i);
      last = i;
    }
  }
  if (last <= first) return 0;
  std::size_t crossings = 0, firstCrossing = 0, lastCrossing = 0;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if (clip.samples[(i - 1) * ch] < 0 && clip.samples[i * ch] >= 0) {
      if (crossings == 0) firstCrossing = i;
      lastCrossing = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * clip.sampleRate / static_cast<double>(lastCrossing - firstCrossing);
}

}  // namespace toneprobe
