#pragma once
// Rig of the end camera: the closing shot with the players' avatars as
// winner and loser (animator bools "Win" and "Lost"), the camera gliding past
// the winner's spot; a fade through black puts the camera back to its first
// pose and raises stageCamEnd.

#include <cstdint>

#include "engine/Behaviour.h"
#include "play/CameraGlide.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"

class EndCameraControl : public engine::Behaviour {
  ENGINE_BEHAVIOUR(EndCameraControl)
 public:
  using MoveConfig = ::MoveConfig;

  MoveConfig MoveDataWin;                                // the glide
  engine::Ref<engine::SceneObject> Player1Avatar;
  engine::Ref<engine::SceneObject> Player2Avatar;
  engine::Ref<engine::SceneObject> WinnerTransform;      // the winner's spot
  engine::Ref<engine::SceneObject> WinnerTrackTransform; // what the camera glides past and looks at
  engine::Ref<engine::SceneObject> LostTransform;        // the loser's spot

  void DeclareFields(engine::Fields& f) override;

  // Shows the avatars as winner and loser and starts the glide.
  void StartShow(std::int32_t playMode, bool player1Win, bool player2Win);
  // Hides both avatars.
  void EndShow();

  engine::Sequence IEMove();

  float GetRate() const { return rate; }

 protected:
  void OnFirstActive() override;

 private:
  engine::vec3 WinnerPosition{0.0f};  // taken at start
  engine::vec3 LostPosition{0.0f};    // taken at start
  MoveConfig MoveData;
  engine::vec3 MoveStart{0.0f};
  engine::vec3 MoveEnd{0.0f};
  engine::Ref<engine::SceneObject> TrackObject;
  engine::Ref<engine::Image> fadeImage;  // "Fade"
  float rate = 0.0f;
  engine::vec3 InitPosition{0.0f};
  engine::quat InitRotation = engine::Identity();
  float interval = 0.008f;  // glide progress per frame
};
