#pragma once
// Rig of the dart camera: a short glide past the dart that has just landed,
// looking at it, counted in frames; then the current menu closes and a fade
// through black raises dartCamEnd. Asked to follow no object it raises
// dartCamEnd at once.

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "play/CameraGlide.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"

class DartCameraControl : public engine::Behaviour {
  ENGINE_BEHAVIOUR(DartCameraControl)
 public:
  using MoveConfig = ::MoveConfig;

  std::vector<MoveConfig> MoveDatas;  // glides for ordinary darts (at least one)
  MoveConfig MoveDataWin;             // glide for the winning dart
  bool bForceIndex = false;           // always use MoveDatas[ForceIndex]
  std::int32_t ForceIndex = 0;

  void DeclareFields(engine::Fields& f) override;

  // Glides past `dartObj` (the win glide when `bWin`); none: dartCamEnd at once.
  void StartTrack(engine::SceneObject* dartObj, bool bWin);

  engine::Sequence IEMove();

  const MoveConfig& GetMoveData() const { return MoveData; }
  engine::vec3 GetMoveStart() const { return MoveStart; }
  engine::vec3 GetMoveEnd() const { return MoveEnd; }
  float GetRate() const { return rate; }

 protected:
  void OnFirstActive() override;

 private:
  MoveConfig MoveData;            // glide in use
  engine::vec3 MoveStart{0.0f};   // world
  engine::vec3 MoveEnd{0.0f};     // world
  engine::Ref<engine::SceneObject> TrackObject;
  engine::Ref<engine::Image> fadeImage;  // "Fade"
  float interval = 0.007f;        // glide progress per frame
  float rate = 0.0f;              // glide progress, 0..1
};
