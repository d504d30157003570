/*
 * Checks sound output and clip decoding without needing a sound card. The device tests pick OpenAL
 * Soft's backend through environment variables set before the AudioDevice is constructed: an
 * unknown driver name, the null driver, or the wave writer with a configuration file written on
 * the spot. The wave tests then load the file the device produced through ClipData and measure its
 * frequency or loudness. The environment belongs to the whole process and is not restored, so each
 * device test sets what it needs. The remaining tests use ClipData alone.
 */
#include "desktop/AudioClip.h"
#include "desktop/AudioDevice.h"
#include "desktop/AudioSource.h"

#include "ToneProbe.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>

using desktop::AudioClip;
using desktop::AudioDevice;
using desktop::AudioSource;
using desktop::ClipData;
namespace fs = std::filesystem;

using toneprobe::measuredFrequency;
using toneprobe::tempFile;

TEST(AudioDevice, NoSoundDeviceRunsSilently) {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  const AudioDevice device;
  EXPECT_FALSE(device.available());
  EXPECT_NE(device.status().find("silently"), std::string::npos) << device.status();

  // Without a device the clip holds buffer 0, OpenAL's name for no buffer, yet its length must
  // still come out as 0.5 s.
  const AudioClip clip(device, ClipData::sine(440, 0.5f));
  EXPECT_EQ(clip.buffer(), 0u);
  EXPECT_NEAR(clip.seconds(), 0.5f, 1e-3f);
  AudioSource source(device);
  source.setClip(&clip);
  source.setLoop(true);
  // Pitch 0 and volume -1 are both out of range; they read back below as 0.01 and 0.
  source.setPitch(0.0f);
  source.setVolume(-1.0f);
  source.play();
  EXPECT_FALSE(source.playing());
  EXPECT_TRUE(source.loop());
  EXPECT_FLOAT_EQ(source.pitch(), 0.01f);  // kept within what OpenAL accepts
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  device.status();  // the caller logs it once; nothing else to do
}

TEST(AudioDevice, PlaysLoopsAndStopsOnTheNullDevice) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  const AudioDevice device;
  ASSERT_TRUE(device.available()) << device.status();
  const AudioClip clip(device, ClipData::sine(440, 0.05f));
  AudioSource once(device);
  AudioSource looped(device);
  once.setClip(&clip);
  looped.setClip(&clip);
  looped.setLoop(true);
  once.play();
  looped.play();
  EXPECT_TRUE(once.playing());
  // The wait is five times the 50 ms clip, so the single play has ended with time to spare while
  // the looped one is still going round.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_FALSE(once.playing());  // a 50 ms clip is over
  EXPECT_TRUE(looped.playing());
  looped.stop();
  EXPECT_FALSE(looped.playing());
  looped.setClip(nullptr);
  looped.play();  // no clip: stays quiet
  EXPECT_FALSE(looped.playing());
}

TEST(AudioDevice, PitchScalesTheFrequencyInTheWrittenWave) {
  const fs::path wav = tempFile("out.wav");
  const fs::path conf = tempFile("alsoft.conf");
  // The temporary stream closes at the end of this statement, so the whole configuration is on
  // disk before the device reads it.
  std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=48000\nchannels=mono\n[wave]\nfile=" << wav.string()
                      << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  // ALSOFT_DRIVERS takes precedence over the drivers line of the configuration, so a value left by
  // an earlier test would keep the wave writer from being chosen.
  unsetenv("ALSOFT_DRIVERS");
  {
    const AudioDevice device;
    ASSERT_TRUE(device.available()) << device.status();
    const AudioClip clip(device, ClipData::sine(440, 0.6f, 44100, 0.8f));
    AudioSource source(device);
    source.setClip(&clip);
    source.setPitch(1.05f);
    source.play();
    // At pitch 1.05 the 0.6 s clip lasts about 0.57 s; the loop gives up after 200 waits of 10 ms,
    // about 2 s, so a stuck source fails the check below instead of hanging.
    for (int i = 0; i < 200 && source.playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(source.playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the writer catch up
  }  // closing the device finishes the file
  std::string error;
  const auto out = ClipData::load(wav.string(), error);
  // Both files go before the assertion, so a failed load leaves nothing behind.
  fs::remove(wav);
  fs::remove(conf);
  ASSERT_TRUE(out) << error;
  const double f = measuredFrequency(*out);
  // 440 Hz at pitch 1.05 is 462 Hz; the tolerance on the ratio allows about 2.2 Hz either way.
  EXPECT_NEAR(f / 440.0, 1.05, 0.005) << f << " Hz";
}

namespace {

// Plays a tone from a source at `where` to a listener at the origin facing
// `forward`, through the wave writer in stereo; returns the RMS of the left
// and right channels.
std::pair<double, double> heardFrom(const glm::vec3& where, const glm::vec3& forward) {
  const fs::path wav = tempFile("spatial.wav");
  const fs::path conf = tempFile("spatial.conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=48000\nchannels=stereo\nhrtf=false\n[wave]\nfile="
                      << wav.string() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  {
    AudioDevice device;
    // A pair of zeros stands for failure here and after loading; the caller's check on the sum of
    // the channels reports it.
    if (!device.available()) return {0, 0};
    device.setListener(glm::vec3(0), forward, {0, 1, 0});
    const AudioClip clip(device, ClipData::sine(440, 0.25f));
    AudioSource source(device);
    source.setClip(&clip);
    source.setSpatial(true);
    source.setPosition(where);
    source.play();
    for (int i = 0; i < 100 && source.playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string error;
  const auto out = ClipData::load(wav.string(), error);
  fs::remove(wav);
  fs::remove(conf);
  if (!out || out->channels != 2) return {0, 0};
  double left = 0, right = 0;
  // Samples are interleaved: frame i has its left sample at 2i and its right at 2i + 1. With no
  // frames the division below gives NaN, which also fails the caller's comparisons.
  for (std::size_t i = 0; i < out->frames(); ++i) {
    left += double(out->samples[2 * i]) * out->samples[2 * i];
    right += double(out->samples[2 * i + 1]) * out->samples[2 * i + 1];
  }
  return {std::sqrt(left / double(out->frames())), std::sqrt(right / double(out->frames()))};
}

}  // namespace

TEST(AudioDevice, SpatialSourcesArePlacedAroundTheListener) {
  // OpenAL's axes: x right, y up, the listener faces -z by default.
  const auto [left, right] = heardFrom({3, 0, 0}, {0, 0, -1});
  // The levels are in 16-bit sample units, so 100 is far below full scale but well above silence.
  // This must hold before comparing the sides means anything.
  ASSERT_GT(left + right, 100.0) << "nothing was written";
  EXPECT_GT(right, 2 * left);
  // Facing +z with y still up puts +x on the left, so the same source must now be louder there.
  const auto [turnedLeft, turnedRight] = heardFrom({3, 0, 0}, {0, 0, 1});  // turned round
  EXPECT_GT(turnedLeft, 2 * turnedRight);
}

TEST(ClipData, ReadsWavAndOggAndRejectsMissingFiles) {
  const ClipData tone = ClipData::sine(1000, 0.25f, 22050);
  // 0.25 s at 22050 Hz is 5512.5 frames, and the half frame is dropped.
  EXPECT_EQ(tone.frames(), 5512u);
  EXPECT_NEAR(measuredFrequency(tone), 1000.0, 1.0);

  const struct {
    const char* name;
    int format;
  } formats[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}};
  for (const auto& f : formats) {
    const fs::path path = tempFile(f.name);
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = 1;
    info.format = f.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_short(file, tone.samples.data(), static_cast<sf_count_t>(tone.frames()));
    // Closing completes the file, so it has to happen before the load below.
    sf_close(file);

    std::string error;
    const auto clip = ClipData::load(path.string(), error);
    fs::remove(path);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->seconds(), 0.25f, 0.01f) << f.name;
    // Vorbis is lossy, so 5 Hz is allowed here against 1 Hz for the generated tone.
    EXPECT_NEAR(measuredFrequency(*clip), 1000.0, 5.0) << f.name;
  }

  std::string error;
  EXPECT_FALSE(ClipData::load("/no/such/clip.ogg", error));
  EXPECT_NE(error.find("/no/such/clip.ogg"), std::string::npos);
}

TEST(ClipLoad, BrokenHeadersAndCutStreamsAreAMessage) {
  // Two parents up from this source file is the tests directory, so the clips are found in the
  // source tree wherever the test is run from.
  const fs::path data = fs::path(__FILE__).parent_path().parent_path() / "engine" / "data" / "Audio";
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"HugeClaim.flac", "is longer than the 600 seconds a clip may last"},
      {"Cut.ogg", "is not a readable Ogg Vorbis stream"},
      {"Broken.wav", "missing or broken"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ClipData::load((data / c.file).string(), error)) << c.file;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
