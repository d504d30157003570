// Audio sources headless: they keep the state the desktop layer plays.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "support/WorldFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Steps an audio source through simulated frames and checks its playing flag, its time and its
// play count. The fixture gives each test a fresh world holding one source, and this helper builds
// one-channel clips at 100 samples per second, so Clip(1.0f) holds 100 samples. The expected times
// rest on a frame of 0.25 seconds: four frames play a one-second clip to its end.
std::shared_ptr<const AudioClip> Clip(float seconds) {
  const int rate = 100;
  return AudioClip::Create("tone", std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f), 1, rate);
}

class AudioSourceTest : public test::WorldFixture {
 protected:
  AudioSource& source = world.CreateObject("Music").Add<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipToTheEndUnlessLooping) {
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "no clip, nothing plays";
  source.SetClip(Clip(1.0f));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 1u);
  Frames(3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.75f);
  Frames(1);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // Five frames make 1.25 seconds, so the one-second clip wraps once and stands at 0.25. The count
  // is 2 because neither the wrap nor the first Play, made without a clip, adds to it.
  Frames(5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  EXPECT_EQ(source.playCount(), 2u);
}

TEST_F(AudioSourceTest, PitchSpeedsItUpAndPauseDoesNotStopIt) {
  source.SetClip(Clip(1.0f));
  source.pitch = 2.0f;
  source.Play();
  world.SetTimeScale(0.0f);  // a paused game still sounds
  Frames(1);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipOrDisablingStopsIt) {
  source.SetClip(Clip(5.0f));
  source.Play();
  // As long as the clip it replaces, so it is the assignment that stops playback, not a clip
  // running out.
  source.SetClip(Clip(5.0f));
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "a disabled source plays nothing";
  source.SetEnabled(true);
  EXPECT_EQ(AudioSource::AllLive(world).size(), 1u);
}

TEST_F(AudioSourceTest, SceneFileSetsClipAndPlayOnAwake) {
  const auto result = world.LoadSceneText(R"({"objects": [{"name": "Bgm", "behaviours": [
    {"type": "AudioSource", "clip": "Audio/Music/Bgm", "loop": true, "volume": 0.5, "pitch": 1, "playOnAwake": true}]}]})",
                                          "audio.json");
  ASSERT_TRUE(result.ok) << result.error;
  auto* s = world.Find("Bgm")->Get<AudioSource>();
  // No frame has run since the load, so playOnAwake must start the source during loading.
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(s->clip()->name(), "Bgm");
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
}

}  // namespace
