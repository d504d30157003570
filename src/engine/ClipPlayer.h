#pragma once
// Plays clips by name on its object and below it, one at a time: Play("HandTransLaunch")
// starts that clip from its start (stopping any other), Stop() stops. A clip
// that does not loop stops after its end, holding its last pose. Advances with
// game time in its per-frame step; events call AnimationEventReceivers on its
// object. Scene fields: "clips" (resource paths), "playAutomatically" (plays
// the first clip when first live).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"

namespace engine {

class ClipPlayer : public Behaviour {
  ENGINE_BEHAVIOUR(ClipPlayer)
 public:
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  bool playAutomatically = false;

  void DeclareFields(Fields& f) override;

  void AddClip(std::shared_ptr<const AnimationClip> clip);
  // Returns false (and logs a warning) when it has no clip of that name.
  bool Play(std::string_view clipName);
  void Stop();                        // whatever plays
  void Stop(std::string_view clipName);  // only if that clip plays
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view clipName) const;
  float time() const { return time_; }  // seconds into the playing clip

 protected:
  void OnEnable() override;
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  int Find(std::string_view name) const;
  void Bind();

  std::vector<ClipBinding> bindings_;
  int playing_ = -1;
  float time_ = 0.0f;
  bool bound_ = false;
};

}  // namespace engine
