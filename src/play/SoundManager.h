#pragma once
// Plays the game's music and sounds through four sources of the scene, one
// per kind: effects (at a slightly random pitch), looping music, spoken
// scores (loaded by number) and applause, which the ready sound shares.
// Sounds on different sources never cut each other off; a new clip on a
// source replaces what it was playing. Missing clips or sources play nothing.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"
#include "game/SingletonMono.h"

class SoundManager : public SingletonMono<SoundManager> {
  ENGINE_BEHAVIOUR(SoundManager)
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  engine::Ref<engine::AudioSource> efxSource;      // short effects (hits, combos)
  engine::Ref<engine::AudioSource> musicSource;    // background music, looped
  engine::Ref<engine::AudioSource> scoreSource;    // the spoken score of a dart
  engine::Ref<engine::AudioSource> applaudSource;  // applause and the ready sound
  float lowPitchRange = 0.95f;                     // lowest pitch of an effect
  float highPitchRange = 1.05f;                    // highest pitch of an effect

  void DeclareFields(engine::Fields& f) override;

  void PlayBGMSound(const Clip& bgm);
  // One of the clips, drawn at random, at a random pitch in the range.
  void PlayRandomSfx(std::span<const Clip> clips);
  // Speaks `score` from "Audio/NumberLoud/<score>", if that clip exists.
  void PlayScoreSfx(std::int32_t score);
  void PlayApplaudSound(const Clip& applaud);
  void PlayReadySfx(const Clip& ready);
};
