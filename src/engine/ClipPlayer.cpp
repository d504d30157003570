/*
 * Plays one clip at a time by sampling its binding at a time that advances each frame. bindings_
 * runs parallel to clips, and playing_ indexes both, with -1 for none. Changes to clips are picked
 * up by rebinding in Play or OnEnable.
 */
#include "engine/ClipPlayer.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void ClipPlayer::DeclareFields(Fields& f) {
  f.Field("clips", clips);
  f.Field("playAutomatically", playAutomatically);
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  clips.push_back(std::move(clip));
  // Appending leaves the playing index valid, so the current clip runs on with its old binding
  // until the next Play rebinds.
  bound_ = false;
}

void ClipPlayer::Bind() {
  bindings_.clear();
  for (const auto& c : clips) bindings_.emplace_back(c, object());
  bound_ = true;
}

int ClipPlayer::Find(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i] && clips[i]->name == name) return static_cast<int>(i);
  return -1;
}

bool ClipPlayer::Play(std::string_view clipName) {
  // The size test also catches clips added to or removed from the public list directly, without
  // AddClip.
  if (!bound_ || bindings_.size() != clips.size()) Bind();
  const int i = Find(clipName);
  if (i < 0) {
    Log::Warning("ClipPlayer on '" + object().Path() + "' has no clip \"" + std::string(clipName) + "\"");
    return false;
  }
  playing_ = i;
  time_ = 0.0f;
  // Shows the first pose at once instead of waiting for the next OnFrame.
  bindings_[static_cast<std::size_t>(i)].Sample(0.0f);
  return true;
}

void ClipPlayer::Stop() {
  playing_ = -1;
  time_ = 0.0f;
}

void ClipPlayer::Stop(std::string_view clipName) {
  if (IsPlaying(clipName)) Stop();
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
  return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)]->name == clipName;
}

void ClipPlayer::OnEnable() {
  if (!bound_ || bindings_.size() != clips.size()) Bind();
}

void ClipPlayer::OnFirstActive() {
  if (playAutomatically && !clips.empty() && clips.front()) Play(clips.front()->name);
}

void ClipPlayer::OnFrame() {
  if (playing_ < 0) return;
  const std::size_t i = static_cast<std::size_t>(playing_);
  const AnimationClip& clip = *clips[i];
  const float before = time_;
  time_ += Time().deltaTime;
  bindings_[i].Sample(time_);
  // Cleared before the events fire, so a receiver that starts another clip is not undone by this
  // line.
  if (!clip.loop && time_ >= clip.length) playing_ = -1;  // holds its last pose
  bindings_[i].FireEvents(before, time_);
}

}  // namespace engine
