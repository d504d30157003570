/*
 * Plays generated sine clips through an engine world and mirrors its audio sources into OpenAL
 * voices, then compares the two sides. Each step advances a manual clock and the world, syncs the
 * voices and sleeps, so engine time and device time move together. One test records the output to
 * a file and measures its frequency; the others check voice state on a null driver and with no
 * usable device. The driver environment is set before each device is opened.
 */
#include "desktop/SceneAudio.h"

#include "ToneProbe.h"

#include "desktop/AudioDevice.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Clock.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<engine::AudioClip> tone(float hz, float seconds, int rate = 44100) {
  // One mono sample per tick, with any fraction cut off: 0.6 s at 44100 Hz gives 26460 samples.
  std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.8f * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
  return engine::AudioClip::Create("tone", std::move(samples), 1, rate);
}

// A world with one audio source, stepped in real time (the engine's audio
// model times itself by the frames' deltas, OpenAL by the clock on the wall).
struct AudioWorld {
  // Declared before the world, whose configuration keeps its address, so the clock is built first
  // and destroyed last.
  engine::ManualClock clock;
  engine::World world{[this] {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }()};
  engine::AudioSource& source = world.CreateObject("Speaker").Add<engine::AudioSource>();

  void frames(desktop::SceneAudio& audio, int n, float delta = 0.01f) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(delta);
      world.Step(delta);
      // Syncing after the step lets the voices see the state this frame produced, including a clip
      // that has just ended.
      audio.sync(world);
      std::this_thread::sleep_for(std::chrono::duration<float>(delta));
    }
  }
};

TEST(SceneAudio, AClipPlayedAtPitch105ComesOutAt105TimesItsFrequency) {
  const auto wav = toneprobe::tempFile("scene_pitch.wav");
  const auto conf = toneprobe::useWaveWriter(wav, "scene_pitch");
  {
    desktop::AudioDevice device;
    ASSERT_TRUE(device.available()) << device.status();
    desktop::SceneAudio audio(device);
    AudioWorld w;
    w.source.SetClip(tone(440, 0.6f));
    w.source.pitch = 1.05f;
    w.source.Play();
    w.frames(audio, 1);
    ASSERT_NE(audio.voiceOf(w.source), nullptr);
    EXPECT_FLOAT_EQ(audio.voiceOf(w.source)->pitch(), 1.05f);
    // At pitch 1.05 the 0.6 s clip lasts about 0.57 s, some 58 frames; the cap of 200 stops a clip
    // that never ends from hanging the test.
    for (int i = 0; i < 200 && w.source.isPlaying(); ++i) w.frames(audio, 1);
    EXPECT_FALSE(w.source.isPlaying());
    w.frames(audio, 15);  // the clip's last samples, left to finish
  }  // closing the device finishes the file
  std::string error;
  const auto out = desktop::ClipData::load(wav.string(), error);
  std::filesystem::remove(wav);
  std::filesystem::remove(conf);
  ASSERT_TRUE(out) << error;
  const double f = toneprobe::measuredFrequency(*out);
  // The tolerance accepts about 459.8 to 464.2 Hz around the expected 462, so an unshifted 440
  // fails.
  EXPECT_NEAR(f / 440.0, 1.05, 0.005) << f << " Hz";
}

TEST(SceneAudio, VoicesFollowPlayStopLoopVolumeAndLiveness) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  unsetenv("ALSOFT_CONF");
  desktop::AudioDevice device;
  ASSERT_TRUE(device.available()) << device.status();
  desktop::SceneAudio audio(device);
  AudioWorld w;
  w.frames(audio, 1);
  EXPECT_EQ(audio.voiceCount(), 1u);  // one OpenAL source per live engine source
  EXPECT_FALSE(audio.voiceOf(w.source)->playing());

  w.source.SetClip(tone(440, 0.05f));
  // Without the loop this 0.05 s clip would be over long before the 20 frames below.
  w.source.loop = true;
  w.source.volume = 0.25f;
  w.source.Play();
  w.frames(audio, 20);  // four times round the loop
  const desktop::AudioSource* voice = audio.voiceOf(w.source);
  EXPECT_TRUE(voice->playing());
  EXPECT_TRUE(voice->loop());
  EXPECT_FLOAT_EQ(voice->volume(), 0.25f);

  w.source.Stop();
  w.frames(audio, 1);
  EXPECT_FALSE(voice->playing());

  w.source.Play();
  w.frames(audio, 1);
  // Looked up afresh instead of through the earlier pointer.
  EXPECT_TRUE(audio.voiceOf(w.source)->playing());
  w.source.SetEnabled(false);  // not live: its voice goes
  w.frames(audio, 1);
  EXPECT_EQ(audio.voiceCount(), 0u);
  EXPECT_EQ(audio.clipCount(), 1u);
}

TEST(SceneAudio, WithNoSoundDeviceTheEngineStillKeepsTime) {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  unsetenv("ALSOFT_CONF");
  desktop::AudioDevice device;
  ASSERT_FALSE(device.available());
  desktop::SceneAudio audio(device);
  AudioWorld w;
  w.source.SetClip(tone(440, 0.1f));
  w.source.Play();
  // Five frames reach 0.05 s, half the clip; the ten further on bring it to 0.15 s, past its end.
  w.frames(audio, 5, 0.01f);
  EXPECT_TRUE(w.source.isPlaying());  // the engine plays on by its own clock
  EXPECT_FALSE(audio.voiceOf(w.source)->playing());
  w.frames(audio, 10, 0.01f);
  EXPECT_FALSE(w.source.isPlaying());  // and ends the clip at its length
}

}  // namespace
