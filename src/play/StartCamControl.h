#pragma once
// Rig of the start camera: the fly-in at the start of a match and when the
// players change, with the avatar of the player about to throw. The fly-in
// is the camera's animation; it ends by calling FadeCamera (an animation
// event), whose fade through black raises startCamEnd.
//
// Animator on the camera's object: bool "Finish" (false while a fly-in is
// due or playing, true once it has faded out); frozen (speed 0) until PlayAnim.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class StartCamControl : public engine::Behaviour, public engine::AnimationEventReceiver {
  ENGINE_BEHAVIOUR(StartCamControl)
 public:
  std::vector<engine::Ref<engine::SceneObject>> PlayerAvatars;  // one per player, by PlayerIndex

  void DeclareFields(engine::Fields& f) override;

  // Shows the avatar of player `avatarIndex` in place of the current one.
  void InitAnim(std::int32_t avatarIndex);
  // Starts the fly-in.
  void PlayAnim();
  void HidePlayerAvatar();
  // Fades through black, raising startCamEnd while the screen is black.
  void FadeCamera();

  // Animation events "FadeCamera" and "HidePlayerAvatar".
  void OnAnimationEvent(std::string_view function) override;

  engine::SceneObject* GetPlayerAvatar() const { return PlayerAvatar.get(); }

 protected:
  void OnFirstActive() override;

 private:
  engine::Ref<engine::SceneObject> PlayerAvatar;  // the avatar now shown
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Image> fadeImage;
};
