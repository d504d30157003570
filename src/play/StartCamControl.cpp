/*
 * Runs the start camera's fly-in as a chain of calls. InitAnim picks the avatar, PlayAnim releases
 * the frozen animator, and the animation calls back by name through OnAnimationEvent to hide the
 * avatar or start the fade. OnFirstActive has to come first, since it fetches the animator that
 * PlayAnim needs.
 */
#include "play/StartCamControl.h"

#include "engine/Fields.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "play/CameraFade.h"

void StartCamControl::DeclareFields(engine::Fields& f) { f.Field("PlayerAvatars", PlayerAvatars); }

void StartCamControl::OnFirstActive() {
  anim = object().Get<engine::Animator>();
  if (anim) anim->SetSpeed(0.0f);  // frozen until the first fly-in
  fadeImage = CameraFade::Find(world());
  if (!PlayerAvatars.empty()) PlayerAvatar = PlayerAvatars[0];
}

void StartCamControl::InitAnim(std::int32_t avatarIndex) {
  // The old avatar is hidden before the new one is shown, so choosing the same index again still
  // ends with it visible.
  if (PlayerAvatar) PlayerAvatar->SetActive(false);
  // An index with no avatar leaves none shown.
  const bool known = avatarIndex >= 0 && static_cast<std::size_t>(avatarIndex) < PlayerAvatars.size();
  PlayerAvatar = known ? PlayerAvatars[static_cast<std::size_t>(avatarIndex)] : engine::Ref<engine::SceneObject>();
  if (PlayerAvatar) PlayerAvatar->SetActive(true);
}

void StartCamControl::PlayAnim() {
  if (!anim) return;
  // Finish is still true from the last fade, so it is cleared before the animator runs again.
  anim->SetBool("Finish", false);
  anim->SetSpeed(1.0f);
}

void StartCamControl::HidePlayerAvatar() {
  if (PlayerAvatar) PlayerAvatar->SetActive(false);
}

void StartCamControl::FadeCamera() {
  // The fade finishes later, so its last callback holds a reference it can test instead of a bare
  // this.
  engine::Ref<StartCamControl> self = this;
  CameraFade::ThroughBlack(
      fadeImage.get(), [] { GameEventManager::startCamEnd(); },
      [self] {
        if (self && self->anim) self->anim->SetBool("Finish", true);
      });
}

void StartCamControl::OnAnimationEvent(std::string_view function) {
  if (function == "FadeCamera")
    FadeCamera();
  else if (function == "HidePlayerAvatar")
    HidePlayerAvatar();
}
