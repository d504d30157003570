// Music, effects at a random pitch, spoken scores and applause, each on its
// own source.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/AudioSource.h"
#include "play/SoundManager.h"
#include "support/WorldFixture.h"

namespace {

// Checks which audio source each SoundManager call drives, which clip ends up on it and whether it
// plays. The fixture builds the manager with four child sources, and each test calls Wire first to
// hand them over. The tests then read clip, pitch and play state back from the sources themselves,
// not from the manager.
class Sound : public test::WorldFixture {
 protected:
  void SetUp() override { SoundManager::ResetClassState(); }
  void TearDown() override { SoundManager::ResetClassState(); }

  engine::AudioSource& Source(const char* name) {
    return world.CreateObject(name, &sound.object()).Add<engine::AudioSource>();
  }
  SoundManager::Clip Clip(const std::string& path) { return world.resources().Load<engine::AudioClip>(path); }
  // Gives an empty string both for a null source and for a source with no clip, so a test can
  // compare names without checking for either.
  static std::string Name(const engine::AudioSource* s) { return s && s->clip() ? s->clip()->name() : ""; }

  // Must stay declared before the four sources: members initialise in declaration order, and
  // Source() parents each new object to this one.
  SoundManager& sound = world.CreateObject("SoundManager").Add<SoundManager>();
  engine::AudioSource& efx = Source("Efx");
  engine::AudioSource& music = Source("Music");
  engine::AudioSource& score = Source("Score");
  engine::AudioSource& applaud = Source("Applaud");

  void Wire() {
    sound.efxSource = &efx;
    sound.musicSource = &music;
    sound.scoreSource = &score;
    sound.applaudSource = &applaud;
  }
};

TEST_F(Sound, OneClipAlwaysPlaysAtAPitchInTheRange) {
  Wire();
  const std::array<SoundManager::Clip, 1> one{Clip("Audio/Sfx/Hit2Sfx")};
  // Both start outside the range on the far side, so the first pitch drawn replaces them.
  float low = 2.0f, high = 0.0f;
  for (int i = 0; i < 200; ++i) {
    sound.PlayRandomSfx(one);
    EXPECT_EQ(Name(&efx), "Hit2Sfx");
    EXPECT_TRUE(efx.isPlaying());
    low = std::min(low, efx.pitch);
    high = std::max(high, efx.pitch);
  }
  EXPECT_GE(low, 0.95f);
  EXPECT_LE(high, 1.05f);
  // With an even draw over 0.95 to 1.05, 200 draws all miss the lowest tenth with a chance of
  // 0.9^200, below one in a billion; the same holds for the top.
  EXPECT_LT(low, 0.96f);  // the range is used, not one value
  EXPECT_GT(high, 1.04f);
}

TEST_F(Sound, TwoClipsAreBothDrawnAndNothingPlaysWithoutClipsOrSource) {
  Wire();
  const std::array<SoundManager::Clip, 2> two{Clip("Audio/Sfx/TargetSfx_1"), Clip("Audio/Sfx/TargetSfx_2")};
  int first = 0;
  for (int i = 0; i < 100; ++i) {
    sound.PlayRandomSfx(two);
    first += Name(&efx) == "TargetSfx_1";
  }
  // An even choice gives about 50 of 100; the wide margin tolerates chance but fails a draw that
  // strongly favours one clip.
  EXPECT_GT(first, 20);
  EXPECT_LT(first, 80);
  // Clears what the loop left behind, so a clip or playback seen below could only come from the
  // calls that follow.
  efx.SetClip(nullptr);
  sound.PlayRandomSfx({});
  EXPECT_FALSE(efx.isPlaying());
  // A list holding one null clip is a different case from the empty list above: there is an entry
  // to draw, but nothing to play.
  const std::array<SoundManager::Clip, 1> missing{nullptr};
  sound.PlayRandomSfx(missing);
  EXPECT_FALSE(efx.isPlaying());
  sound.efxSource = nullptr;
  sound.PlayRandomSfx(two);  // no source: nothing, no crash
  EXPECT_EQ(Name(&efx), "");
}

TEST_F(Sound, SpokenScoresComeFromTheirNumberAndReplaceEachOther) {
  Wire();
  sound.PlayScoreSfx(60);
  EXPECT_EQ(Name(&score), "60");
  EXPECT_TRUE(score.isPlaying());
  sound.PlayScoreSfx(0);
  EXPECT_EQ(Name(&score), "0");
  // The name alone would not show clip "0" being started again; the play count does.
  const auto playsBefore = score.playCount();
  sound.PlayScoreSfx(61);  // no such clip: nothing changes
  sound.PlayScoreSfx(-5);
  EXPECT_EQ(Name(&score), "0");
  EXPECT_EQ(score.playCount(), playsBefore);
  // Other sources keep playing.
  sound.PlayApplaudSound(Clip("Audio/Sfx/HighScoreSfx"));
  sound.PlayScoreSfx(20);
  EXPECT_TRUE(applaud.isPlaying());
}

TEST_F(Sound, MusicLoopsAndTheReadySoundSharesTheApplauseSource) {
  Wire();
  sound.PlayBGMSound(Clip("Audio/Music/Bgm"));
  EXPECT_EQ(Name(&music), "Bgm");
  EXPECT_TRUE(music.loop);
  EXPECT_TRUE(music.isPlaying());
  sound.PlayBGMSound(nullptr);  // a missing clip keeps the music
  EXPECT_EQ(Name(&music), "Bgm");
  sound.PlayApplaudSound(Clip("Audio/Sfx/EndSfx"));
  EXPECT_EQ(Name(&applaud), "EndSfx");
  sound.PlayReadySfx(Clip("Audio/Sfx/ReadySfx"));
  EXPECT_EQ(Name(&applaud), "ReadySfx");
  EXPECT_TRUE(applaud.isPlaying());
  EXPECT_TRUE(music.isPlaying());
}

}  // namespace
