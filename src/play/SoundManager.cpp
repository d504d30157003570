/*
 * Each method here follows one pattern: it returns if its source is missing, settles on a clip,
 * returns if that is null, then hands it to the source and plays it. Callers pass clips in, except
 * for scores, where the clip is loaded by a path made from the number. Effects also take two draws
 * from the world's random generator.
 */
#include "play/SoundManager.h"

#include <array>
#include <charconv>
#include <string_view>

#include "engine/Fields.h"
#include "engine/World.h"

void SoundManager::DeclareFields(engine::Fields& f) {
  f.Field("efxSource", efxSource);
  f.Field("musicSource", musicSource);
  f.Field("scoreSource", scoreSource);
  f.Field("applaudSource", applaudSource);
  f.Field("lowPitchRange", lowPitchRange);
  f.Field("highPitchRange", highPitchRange);
}

void SoundManager::PlayBGMSound(const Clip& bgm) {
  if (!bgm || !musicSource) return;
  musicSource->SetClip(bgm);
  musicSource->Play();
  musicSource->loop = true;
}

void SoundManager::PlayRandomSfx(std::span<const Clip> clips) {
  // Returning here takes no random draw, whereas a null clip found below has already used both, so
  // the two cases advance a seeded game differently.
  if (clips.empty() || !efxSource) return;
  // The index is drawn before the pitch, so a seeded game repeats exactly.
  const int index = world().random().Range(0, static_cast<int>(clips.size()));
  const float pitch = world().random().Range(lowPitchRange, highPitchRange);
  const Clip& clip = clips[static_cast<std::size_t>(index)];
  if (!clip) return;  // a missing clip plays nothing and leaves the source alone
  efxSource->pitch = pitch;
  efxSource->SetClip(clip);
  efxSource->Play();
}

void SoundManager::PlayScoreSfx(std::int32_t score) {
  if (!scoreSource) return;
  // "Audio/NumberLoud/" then the number in decimal, built on the stack.
  constexpr std::string_view kFolder = "Audio/NumberLoud/";
  // The longest 32-bit value, -2147483648, needs 11 characters, so 12 spare ones mean to_chars
  // cannot run out of room.
  std::array<char, kFolder.size() + 12> path{};
  kFolder.copy(path.data(), kFolder.size());
  // The returned pointer marks the end of the digits: 180 after the 17-character folder gives a
  // path of 20 characters.
  const auto end = std::to_chars(path.data() + kFolder.size(), path.data() + path.size(), score).ptr;
  const std::string_view resource(path.data(), static_cast<std::size_t>(end - path.data()));
  Clip spoken = world().resources().Load<engine::AudioClip>(resource);
  if (!spoken) return;
  scoreSource->SetClip(std::move(spoken));
  scoreSource->Play();
}

void SoundManager::PlayApplaudSound(const Clip& applaud) {
  if (!applaud || !applaudSource) return;
  applaudSource->SetClip(applaud);
  applaudSource->Play();
}

void SoundManager::PlayReadySfx(const Clip& ready) {
  if (!ready || !applaudSource) return;
  applaudSource->SetClip(ready);
  applaudSource->Play();
}
