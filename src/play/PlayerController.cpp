#include "play/PlayerController.h"

#include "engine/Fields.h"
#include "engine/SpriteSheet.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "match/GameEventManager.h"

void PlayerController::DeclareFields(engine::Fields& f) {
  f.Field("BoardRadius", BoardRadius);
  f.Field("ClickStayDuration", ClickStayDuration);
  f.Field("DartInterval", DartInterval);
}

void PlayerController::OnCreate() {
  ArInput = ARInputController::Instance();
  CursorObj = world().Find("Cursor");
  CursorProgressObj = world().Find("CursorProgress");
  if (CursorObj) CursorImage = CursorObj->Get<engine::Image>();
  if (CursorProgressObj) CursorProgress = CursorProgressObj->Get<engine::Image>();
  if (auto sheet = world().resources().Load<engine::SpriteSheet>("SpriteAtlas/ButtonAtlas")) {
    CrosshairSprite = sheet->GetSprite("crosshair");
    HandSprite = sheet->GetSprite("hand3");
  }
}

void PlayerController::Config(engine::SceneObject* handObj, engine::SceneObject* dartSpawnTrans) {
  HandObj = handObj;
  DartSpawnTrans = dartSpawnTrans;
  if (handObj) HandInitLoc = handObj->transform().position();
}

void PlayerController::TogglePlay(PlayStatus newStatus, std::int32_t playMode) {
  CurPlayStatus = newStatus;
  PlayMode = playMode;
  // A new turn order starts with player 1: at every change in the single
  // mode, and in the two-player mode only when play starts.
  if (playMode == 0 || (playMode == 1 && newStatus == PlayStatus::Start)) {
    GameEventManager::playerIndexChange(PlayerIndex::Player_1);
    CurPlayerIndex = PlayerIndex::Player_1;
  }
  const bool playing = newStatus == PlayStatus::Start;
  if (playing && HandObj) HandObj->SetActive(true);
  ToggleCursor(playing ? CursorStatus::Aim : CursorStatus::UI);
  TogglePushDart(playing);
}

void PlayerController::ReadyPlay() {
  CurPlayStatus = PlayStatus::Ready;
  ToggleCursor(CursorStatus::Aim);
}

void PlayerController::SwitchPlayer(PlayerIndex newIndex) {
  GameEventManager::playerIndexChange(newIndex);
  CurPlayerIndex = newIndex;
  CurPlayStatus = PlayStatus::Start;
  ToggleCursor(CursorStatus::Aim);
  TogglePushDart(true);
}

void PlayerController::ContinuePausePlay() {
  CurPlayStatus = PlayStatus::Start;
  if (HandObj) HandObj->SetActive(true);
  ToggleCursor(CursorStatus::Aim);
  TogglePushDart(true);
}

void PlayerController::PausePlay() {
  CurPlayStatus = PlayStatus::Pause;
  ToggleCursor(CursorStatus::UI);
  TogglePushDart(false);
}

void PlayerController::ToggleCursor(CursorStatus newStatus) {
  if (newStatus == CursorStatus::Aim) {
    if (CursorImage) {
      CursorImage->SetEnabled(true);
      CursorImage->sprite = CrosshairSprite;
    }
    if (CursorProgressObj) CursorProgressObj->SetActive(false);
  } else if (newStatus == CursorStatus::UI) {
    if (CursorImage) {
      CursorImage->SetEnabled(false);
      CursorImage->sprite = HandSprite;
    }
    if (CursorProgressObj) CursorProgressObj->SetActive(false);
    if (CursorProgress) CursorProgress->SetFillAmount(0.0f);
  }
}

void PlayerController::TogglePushDart(bool bEnable) {
  if (ArInput) ArInput->TogglePushDart(bEnable);
}
