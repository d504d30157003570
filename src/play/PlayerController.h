#pragma once
// The player: play status, current player and mode, and (per frame) the
// cursor and the throw. The match controller drives the status through the
// operations below; other parts read it only through the queries.

#include <cstdint>

#include <memory>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SceneObject.h"
#include "match/SingletonMono.h"
#include "play/PlayStatus.h"
#include "play/PlayerIndex.h"

class ARInputController;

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

  // Read-only views for the display and tests.
  PlayStatus GetPlayStatus() const { return CurPlayStatus; }
  std::int32_t GetPlayMode() const { return PlayMode; }
  engine::SceneObject* GetHandObj() const { return HandObj.get(); }
  engine::SceneObject* GetDartSpawnTrans() const { return DartSpawnTrans.get(); }
  engine::vec3 GetHandInitLoc() const { return HandInitLoc; }
  engine::Image* GetCursorImage() const { return CursorImage.get(); }

 protected:
  void OnCreate() override;

 private:
  void ToggleCursor(CursorStatus newStatus);
  void TogglePushDart(bool bEnable);

  PlayerIndex CurPlayerIndex = PlayerIndex::Player_1;
  std::int32_t PlayMode = 0;  // 0 single player, 1 two players
  engine::Ref<ARInputController> ArInput;
  engine::Ref<engine::SceneObject> CursorObj;
  engine::Ref<engine::SceneObject> CursorProgressObj;
  PlayStatus CurPlayStatus = PlayStatus::Wait;
  engine::Ref<engine::SceneObject> HandObj;
  engine::Ref<engine::SceneObject> DartSpawnTrans;  // its transform is where darts appear
  engine::vec3 HandInitLoc{0.0f};                   // world position of the hand at Config time
  engine::Ref<engine::Image> CursorImage;           // image of CursorObj
  engine::Ref<engine::Image> CursorProgress;        // filled image of CursorProgressObj
  std::shared_ptr<const engine::Sprite> CrosshairSprite;  // cursor picture while aiming
  std::shared_ptr<const engine::Sprite> HandSprite;       // cursor picture in menus
};
