/*
 * Glides the camera past a landed dart. StartTrack chooses a glide, works out its two ends in
 * world space and starts IEMove, which takes one GlideStep per frame until that returns false,
 * then closes the menu and fades.
 */
#include "play/DartCameraControl.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "play/CameraFade.h"
#include "ui/UIManager.h"

void DartCameraControl::DeclareFields(engine::Fields& f) {
  f.Field("MoveDatas", MoveDatas);
  f.Field("MoveDataWin", MoveDataWin);
  f.Field("bForceIndex", bForceIndex);
  f.Field("ForceIndex", ForceIndex);
}

void DartCameraControl::StartTrack(engine::SceneObject* dartObj, bool bWin) {
  if (!dartObj) {
    GameEventManager::dartCamEnd();
    return;
  }
  if (bWin) {
    MoveData = MoveDataWin;
  } else if (bForceIndex) {
    if (ForceIndex >= 0 && static_cast<std::size_t>(ForceIndex) < MoveDatas.size())
      MoveData = MoveDatas[static_cast<std::size_t>(ForceIndex)];
    else
      engine::Log::Error("DartCameraControl: ForceIndex has no entry in MoveDatas; the last glide is used");
  } else if (!MoveDatas.empty()) {
    // With an empty list this branch is skipped and MoveData keeps its previous value.
    MoveData = MoveDatas[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(MoveDatas.size())))];
  }
  const engine::vec3 target = dartObj->transform().position();
  transform().LookAt(target);
  // Both ends are offsets from the dart's position at this call, added along the world axes
  // without regard to the dart's rotation.
  MoveStart = target + MoveData.StartOffset;
  MoveEnd = target + MoveData.EndOffset;
  TrackObject = dartObj;
  StartSequence("IEMove", IEMove());
}

engine::Sequence DartCameraControl::IEMove() {
  // rate is a member and still holds the last glide's progress.
  rate = 0.0f;
  while (GlideStep(transform(), MoveStart, MoveEnd, TrackObject.get(), rate, interval)) co_await engine::NextFrame{};
  if (UIManager* ui = UIManager::Instance()) ui->CloseMenu();
  CameraFade::ThroughBlack(fadeImage.get(), [] { GameEventManager::dartCamEnd(); });
}

void DartCameraControl::OnFirstActive() { fadeImage = CameraFade::Find(world()); }
