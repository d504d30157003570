#pragma once
// The player: play status, current player and mode, and (per frame) the
// cursor and the throw. The match controller drives the status through the
// operations below; other parts read it only through the queries.
//
// Each frame, in this order: the cursor follows the tracked right hand (or
// the first finger while it moves); it is placed on the game canvas through
// "UICamera"; the dwell progress over the canvas's controls runs; then, only
// while aiming (Ready or Start), the 3D hand follows the cursor, the
// crosshair fades in over the board and out elsewhere, and (Start only) a
// push of the arm or a lifted finger throws a dart.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "game/SingletonMono.h"
#include "game/PlayStatus.h"
#include "game/PlayerIndex.h"

class ARInputController;
class Factory;
class GestureListener;
class HandController;
namespace engine {
class Camera;
class Canvas;
class Graphic;
}  // namespace engine

class PlayerController : public SingletonMono<PlayerController> {
  ENGINE_BEHAVIOUR(PlayerController)
 public:
  // Cursor picture (stored as a 32-bit integer).
  enum class CursorStatus : std::int32_t {
    UI = 0,   // menus: cursor image hidden
    Aim = 1,  // crosshair shown
  };

  // Scene-editable tuning.
  float BoardRadius = 0.215f;       // world units; board area in which a throw is possible
  float ClickStayDuration = 1.5f;   // seconds the cursor rests on a control for a dwell click
  float DartInterval = 0.8f;        // seconds; least time between two push throws

  void DeclareFields(engine::Fields& f) override;

  // Hand model and dart spawn point, given once by the match controller.
  void Config(engine::SceneObject* handObj, engine::SceneObject* dartSpawnTrans);

  // Status changes (see each for what it switches).
  void TogglePlay(PlayStatus newStatus, std::int32_t playMode);
  void ReadyPlay();
  void SwitchPlayer(PlayerIndex newIndex);
  void ContinuePlay() { TogglePlay(PlayStatus::Start, PlayMode); }
  void ContinuePausePlay();
  void PausePlay();

  // Queries.
  bool IsPlaying() const { return CurPlayStatus == PlayStatus::Start; }
  bool IsPlayingSingle() const { return CurPlayStatus == PlayStatus::Start && PlayMode == 0; }
  bool IsPlayingTwo() const { return CurPlayStatus == PlayStatus::Start && PlayMode == 1; }
  bool IsReady() const { return CurPlayStatus == PlayStatus::Ready; }
  bool IsSwitchingPlayer() const { return CurPlayStatus == PlayStatus::SwitchPlayer && PlayMode == 1; }
  PlayerIndex GetCurrentPlayerIndex() const { return CurPlayerIndex; }

  // Returns and consumes a pending dwell click (the cursor rested on a
  // control for ClickStayDuration).
  bool IsHandCursorClickDetected();
  // Whether a control of `canvas` is under the screen point; `hit` gets the
  // topmost one (none when there is none).
  bool IsPointerOverUIObjectS(const engine::Canvas* canvas, engine::vec2 screenPosition, engine::Graphic*& hit);
  float GetLeftHandClickProgress() const { return CursorClickProgress; }  // 0..1
  void SetHandAngleOffset(float AngleOffset) { HandAngleOffset = AngleOffset; }  // world units forward

  // Read-only views for the display and tests.
  PlayStatus GetPlayStatus() const { return CurPlayStatus; }
  std::int32_t GetPlayMode() const { return PlayMode; }
  engine::SceneObject* GetHandObj() const { return HandObj.get(); }
  engine::SceneObject* GetDartSpawnTrans() const { return DartSpawnTrans.get(); }
  engine::vec3 GetHandInitLoc() const { return HandInitLoc; }
  HandController* GetHandModelController() const { return HandModelController.get(); }
  engine::Image* GetCursorImage() const { return CursorImage.get(); }
  engine::vec2 GetCursorScreenPos() const { return CuursorScreenPos; }  // pixels
  float GetLastDartTime() const { return LastDartTime; }                // real seconds

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void ToggleCursor(CursorStatus newStatus);
  void TogglePushDart(bool bEnable);
  // Whether the aim ray through the screen point meets the board within BoardRadius of its centre.
  bool IsDartBoardRange(float x, float y);
  void UpdateCursorSource(float deltaTime);
  void PlaceCursor();
  void UpdateDwell(float realTime);
  void MoveHand(float deltaTime);
  void FadeCursor(bool throwPossible, bool overDart, float deltaTime);
  // Whether a dart on the board shows within the crosshair's open middle.
  bool IsOverLandedDart();
  void DecideThrow(float realTime);
  void Throw(float realTime);

  PlayerIndex CurPlayerIndex = PlayerIndex::Player_1;
  std::int32_t PlayMode = 0;  // 0 single player, 1 two players
  engine::Ref<::GestureListener> GestureListener;  // the listener on the input controller's object
  engine::Ref<ARInputController> ArInput;
  engine::Ref<engine::SceneObject> CursorObj;
  engine::Ref<engine::SceneObject> CursorProgressObj;
  engine::Ref<engine::Canvas> CanvasGame;  // the game's canvas of 2D controls
  engine::Ref<engine::Camera> UICamera;    // the camera that draws it
  PlayStatus CurPlayStatus = PlayStatus::Wait;
  float LastCursorTime = 0.0f;  // real seconds; the cursor was last seen off every control
  bool IsCursorClick = false;   // a dwell click is pending
  float CursorClickProgress = 0.0f;  // 0..1
  float LastDartTime = 0.0f;    // real seconds of the last throw
  engine::Ref<engine::SceneObject> HandObj;
  engine::Ref<engine::SceneObject> DartSpawnTrans;  // its transform is where darts appear
  engine::vec3 HandInitLoc{0.0f};                   // world position of the hand at Config time
  engine::Ref<HandController> HandModelController;
  engine::vec2 CuursorScreenPos{0.0f};              // pixels
  engine::Ref<engine::Image> CursorImage;           // image of CursorObj
  engine::Ref<engine::Image> CursorProgress;        // filled image of CursorProgressObj
  std::shared_ptr<const engine::Sprite> CrosshairSprite;  // cursor picture while aiming
  std::shared_ptr<const engine::Sprite> HandSprite;       // cursor picture in menus
  float HandAngleOffset = 0.0f;     // world units; target push of the hand along the world's forward
  float CurHandAngleOffset = 0.0f;  // world units; eased towards HandAngleOffset
  std::vector<engine::Graphic*> uiHits_;  // scratch of the pointer test, reserved once
  bool touchBeganInPlay_ = false;         // the first finger went down while aiming was shown
  engine::Ref<Factory> dartPool_;  // the darts handed out, found on first need
};
