#include "play/StartCamControl.h"

#include "engine/Fields.h"

void StartCamControl::DeclareFields(engine::Fields& f) { f.Field("PlayerAvatars", PlayerAvatars); }

void StartCamControl::OnFirstActive() {
  if (!PlayerAvatars.empty()) PlayerAvatar = PlayerAvatars[0];
}

void StartCamControl::InitAnim(std::int32_t avatarIndex) {
  if (PlayerAvatar) PlayerAvatar->SetActive(false);
  // An index with no avatar leaves none shown.
  const bool known = avatarIndex >= 0 && static_cast<std::size_t>(avatarIndex) < PlayerAvatars.size();
  PlayerAvatar = known ? PlayerAvatars[static_cast<std::size_t>(avatarIndex)] : engine::Ref<engine::SceneObject>();
  if (PlayerAvatar) PlayerAvatar->SetActive(true);
}

void StartCamControl::PlayAnim() {
  // The fly-in animation (animator "Finish" false, speed 1) comes with the
  // camera-rig work; until then the start camera stays where it is.
}

void StartCamControl::HidePlayerAvatar() {
  if (PlayerAvatar) PlayerAvatar->SetActive(false);
}

void StartCamControl::FadeCamera() {
  // The fade through black on "Fade" (and startCamEnd inside it) comes with
  // the camera-rig work.
}
