/*
 * Stages the closing shot. The first activation hides the avatars and stores the winner's and
 * loser's spots and the camera's own pose; StartShow then uses the spots, and the end of IEMove
 * uses the pose. StartShow poses the avatars, works out the glide's two ends from the tracked
 * object and starts IEMove, which steps the camera once per frame and then hands over to the fade.
 */
#include "play/EndCameraControl.h"

#include "engine/Animator.h"
#include "game/GameEventManager.h"
#include "play/CameraFade.h"

namespace {

// An avatar's animator bool; an avatar without an animator only shows.
void SetAvatarBool(engine::SceneObject& avatar, std::string_view name, bool value) {
  if (auto* animator = avatar.GetInChildren<engine::Animator>(true)) animator->SetBool(name, value);
}

}  // namespace

void EndCameraControl::DeclareFields(engine::Fields& f) {
  f.Field("MoveDataWin", MoveDataWin);
  f.Field("Player1Avatar", Player1Avatar);
  f.Field("Player2Avatar", Player2Avatar);
  f.Field("WinnerTransform", WinnerTransform);
  f.Field("WinnerTrackTransform", WinnerTrackTransform);
  f.Field("LostTransform", LostTransform);
}

void EndCameraControl::OnFirstActive() {
  EndShow();
  if (WinnerTransform) WinnerPosition = WinnerTransform->transform().position();
  if (LostTransform) LostPosition = LostTransform->transform().position();
  fadeImage = CameraFade::Find(world());
  // Taken before a show moves the camera, since this is the pose the fade puts back.
  InitPosition = transform().position();
  InitRotation = transform().rotation();
}

void EndCameraControl::EndShow() {
  if (Player1Avatar) Player1Avatar->SetActive(false);
  if (Player2Avatar) Player2Avatar->SetActive(false);
}

void EndCameraControl::StartShow(std::int32_t playMode, bool player1Win, bool player2Win) {
  if (Player1Avatar) {
    Player1Avatar->SetActive(true);
    SetAvatarBool(*Player1Avatar, "Lost", !player1Win);
  }
  if (playMode == 1) {
    if (Player2Avatar) {
      Player2Avatar->SetActive(true);
      SetAvatarBool(*Player2Avatar, "Win", !player1Win || player2Win);
    }
    // Only player1Win decides the spots. With player1Win false, player 1 goes to LostPosition and
    // player 2 to WinnerPosition; with both flags true, player 1 still takes the winner's spot.
    const engine::vec3 p1 = player1Win ? WinnerPosition : LostPosition;
    const engine::vec3 p2 = player1Win ? LostPosition : WinnerPosition;
    if (Player1Avatar) Player1Avatar->transform().SetPosition(p1);
    if (Player2Avatar) Player2Avatar->transform().SetPosition(p2);
  }
  MoveData = MoveDataWin;
  // Without a tracked object the avatars still show, but no glide starts.
  if (!WinnerTrackTransform) return;
  const engine::vec3 target = WinnerTrackTransform->transform().position();
  transform().LookAt(target);
  MoveStart = target + MoveData.StartOffset;
  MoveEnd = target + MoveData.EndOffset;
  TrackObject = WinnerTrackTransform;
  StartSequence("IEMove", IEMove());
}

engine::Sequence EndCameraControl::IEMove() {
  rate = 0.0f;
  while (GlideStep(transform(), MoveStart, MoveEnd, TrackObject.get(), rate, interval)) co_await engine::NextFrame{};
  // The callback holds a Ref, not a bare this: if the behaviour is gone by then, the pose is
  // skipped and stageCamEnd is still raised.
  engine::Ref<EndCameraControl> self = this;
  CameraFade::ThroughBlack(fadeImage.get(), [self] {
    if (self) {
      self->transform().SetPosition(self->InitPosition);
      self->transform().SetRotation(self->InitRotation);
    }
    GameEventManager::stageCamEnd();
  });
}
