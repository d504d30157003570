#pragma once
// Rig of the start camera: the fly-in at the start of a match and when the
// players change, with the avatar of the player about to throw.

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class StartCamControl : public engine::Behaviour {
  ENGINE_BEHAVIOUR(StartCamControl)
 public:
  std::vector<engine::Ref<engine::SceneObject>> PlayerAvatars;  // one per player, by PlayerIndex

  void DeclareFields(engine::Fields& f) override;

  // Shows the avatar of player `avatarIndex` in place of the current one.
  void InitAnim(std::int32_t avatarIndex);
  // Starts the fly-in, which ends with startCamEnd.
  void PlayAnim();
  void HidePlayerAvatar();
  // The fade through black at the end of the fly-in; raises startCamEnd.
  void FadeCamera();

  engine::SceneObject* GetPlayerAvatar() const { return PlayerAvatar.get(); }

 protected:
  void OnFirstActive() override;

 private:
  engine::Ref<engine::SceneObject> PlayerAvatar;  // the avatar now shown
};
