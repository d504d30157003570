#include "play/PlayerController.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Control.h"
#include "engine/Fields.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/SpriteSheet.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/GestureListener.h"
#include "game/GameEventManager.h"
#include "play/Dart.h"
#include "play/Factory.h"
#include "play/HandController.h"

namespace {

constexpr float kCursorFollow = 3.0f;     // per second: share of the way to the hand the cursor covers
constexpr float kHandReach = 0.045f;      // world units of hand travel per unit of the cursor's offset
constexpr float kHandPush = 1.2f;         // factor on the forward push of the hand
constexpr float kHandEase = 10.0f;        // per second: easing of the forward push
constexpr float kCursorFade = 20.0f;      // per second: easing of the crosshair's colour
constexpr float kOverDartAlpha = 0.3f;    // the crosshair's opacity over a landed dart
constexpr float kDartClearance = 0.045f;  // share of the screen's height around a landed dart
constexpr float kBoardRayLength = 10.0f;  // world units the board-range ray reaches

}  // namespace

void PlayerController::DeclareFields(engine::Fields& f) {
  f.Field("BoardRadius", BoardRadius);
  f.Field("ClickStayDuration", ClickStayDuration);
  f.Field("DartInterval", DartInterval);
}

void PlayerController::OnCreate() {
  ArInput = ARInputController::Instance();
  if (ArInput) GestureListener = ArInput->object().Get<::GestureListener>();
  CursorObj = world().Find("Cursor");
  CursorProgressObj = world().Find("CursorProgress");
  if (CursorObj) CursorImage = CursorObj->Get<engine::Image>();
  if (CursorProgressObj) CursorProgress = CursorProgressObj->Get<engine::Image>();
  if (engine::SceneObject* canvas = world().Find("CanvasGame")) CanvasGame = canvas->Get<engine::Canvas>();
  if (engine::SceneObject* camera = world().Find("UICamera")) UICamera = camera->Get<engine::Camera>();
  if (auto sheet = world().resources().Load<engine::SpriteSheet>("SpriteAtlas/ButtonAtlas")) {
    CrosshairSprite = sheet->GetSprite("crosshair");
    HandSprite = sheet->GetSprite("hand3");
  }
  uiHits_.reserve(64);
}

void PlayerController::Config(engine::SceneObject* handObj, engine::SceneObject* dartSpawnTrans) {
  HandObj = handObj;
  DartSpawnTrans = dartSpawnTrans;
  if (handObj) {
    HandInitLoc = handObj->transform().position();
    HandModelController = handObj->GetInChildren<HandController>(true);
  }
}

void PlayerController::OnFrame() {
  const float dt = Time().deltaTime;
  const float now = static_cast<float>(RealTime());
  UpdateCursorSource(dt);
  PlaceCursor();
  UpdateDwell(now);
  const engine::InputState& input = world().input();
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began)
    touchBeganInPlay_ = CurPlayStatus == PlayStatus::Ready || CurPlayStatus == PlayStatus::Start;
  if (CurPlayStatus != PlayStatus::Ready && CurPlayStatus != PlayStatus::Start) return;
  MoveHand(dt);
  // No hand model: nothing to wait for between throws but the interval.
  const bool holding = !HandModelController || HandModelController->IsHoldingDart();
  const bool throwPossible = IsDartBoardRange(CuursorScreenPos.x, CuursorScreenPos.y) && holding;
  FadeCursor(throwPossible, throwPossible && IsOverLandedDart(), dt);
  if (throwPossible && CurPlayStatus == PlayStatus::Start) DecideThrow(now);
}

void PlayerController::UpdateCursorSource(float deltaTime) {
  if (ArInput && ArInput->GetActiveHandIndex() != -1) {
    const engine::vec2 hand = ArInput->GetActiveHandScreenPos3D();
    // While the aiming pose is held the cursor stands still.
    const bool aiming = GestureListener && GestureListener->IsAim();
    const float s = aiming ? 0.0f : kCursorFollow * deltaTime;
    CuursorScreenPos = engine::Lerp(CuursorScreenPos, hand, s);
    return;
  }
  const engine::InputState& input = world().input();
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Moved)
    CuursorScreenPos = input.GetTouch(0).position;
}

void PlayerController::PlaceCursor() {
  if (!CursorObj || !CanvasGame) return;
  engine::Control* cursor = CursorObj->Get<engine::Control>();
  engine::vec2 local{0.0f};
  if (cursor && engine::ScreenPointToLocalPoint(*CanvasGame, CuursorScreenPos, UICamera.get(), local))
    cursor->SetLocalPosition(local);
}

void PlayerController::UpdateDwell(float realTime) {
  engine::Graphic* hit = nullptr;
  if (IsPointerOverUIObjectS(CanvasGame.get(), CuursorScreenPos, hit)) {
    const float d = realTime - LastCursorTime;
    if (d >= ClickStayDuration) {
      IsCursorClick = true;
      CursorClickProgress = 1.0f;
    } else {
      CursorClickProgress = d / ClickStayDuration;
    }
    // The click is consumed here; menus are worked by gestures and touch.
    IsHandCursorClickDetected();
  } else {
    IsCursorClick = false;
    CursorClickProgress = 0.0f;
    LastCursorTime = realTime;
  }
  if (CursorProgress) CursorProgress->SetFillAmount(CursorClickProgress);
}

bool PlayerController::IsHandCursorClickDetected() {
  if (!IsCursorClick) return false;
  CursorClickProgress = 0.0f;
  IsCursorClick = false;
  LastCursorTime = 0.0f;
  return true;
}

bool PlayerController::IsPointerOverUIObjectS(const engine::Canvas* canvas, engine::vec2 screenPosition,
                                              engine::Graphic*& hit) {
  hit = nullptr;
  if (!canvas || canvas->Raycast(screenPosition, uiHits_) == 0) return false;
  hit = uiHits_.front();
  return true;
}

void PlayerController::MoveHand(float deltaTime) {
  if (!HandObj) return;
  engine::vec2 viewport;
  if (UICamera) {
    viewport = engine::vec2(UICamera->ScreenToViewportPoint(engine::vec3(CuursorScreenPos, 0.0f)));
  } else {
    viewport = CuursorScreenPos / engine::vec2(static_cast<float>(world().screenWidth()),
                                               static_cast<float>(world().screenHeight()));
  }
  const engine::vec3 offset((viewport.x - 0.5f) * 4.0f, (viewport.y - 0.75f) * 2.0f, 0.0f);
  CurHandAngleOffset = engine::Lerp(CurHandAngleOffset, HandAngleOffset, deltaTime * kHandEase);
  HandObj->transform().SetPosition(HandInitLoc + offset * kHandReach + engine::kForward * CurHandAngleOffset * kHandPush);
}

void PlayerController::FadeCursor(bool throwPossible, bool overDart, float deltaTime) {
  if (!CursorImage) return;
  // Over a dart that has landed the crosshair thins out, so the player sees
  // the dart it would cover (the next dart aimed at the same spot).
  const engine::Color target{1.0f, 1.0f, 1.0f, throwPossible ? (overDart ? kOverDartAlpha : 1.0f) : 0.0f};
  const float t = engine::Clamp01(deltaTime * kCursorFade);
  engine::Color& c = CursorImage->color;
  c = {engine::Lerp(c.r, target.r, t), engine::Lerp(c.g, target.g, t), engine::Lerp(c.b, target.b, t),
       engine::Lerp(c.a, target.a, t)};
}

bool PlayerController::IsOverLandedDart() {
  // Looked up, not asked of the singleton: that would make a pool where there is none.
  if (!dartPool_) dartPool_ = world().FindFirst<Factory>();
  engine::Camera* camera = engine::Camera::Main(world());
  if (!dartPool_ || !camera) return false;
  const float clearance = kDartClearance * static_cast<float>(world().screenHeight());
  for (const auto& obj : dartPool_->usedObjects()) {
    // A dart taken off the board is inactive; one in the air is not landed.
    if (!obj || !obj->activeInHierarchy()) continue;
    const Dart* dart = obj->Get<Dart>();
    if (!dart || dart->currState != ArrowState::Stationay) continue;
    const engine::vec3 at = camera->WorldToScreenPoint(obj->transform().position());
    if (at.z > 0.0f && glm::length(engine::vec2(at) - CuursorScreenPos) <= clearance) return true;
  }
  return false;
}

void PlayerController::DecideThrow(float realTime) {
  // Reading the push clears it: a push inside the interval is lost.
  if (GestureListener && GestureListener->IsPush() && realTime - LastDartTime >= DartInterval) {
    Throw(realTime);
    return;
  }
  // A lifted finger throws at once, whatever the interval; but only a finger
  // put down in play: the tap that closed the pause screen throws nothing.
  const engine::InputState& input = world().input();
  if (touchBeganInPlay_ && input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Ended) {
    touchBeganInPlay_ = false;
    Throw(realTime);
  }
}

void PlayerController::Throw(float realTime) {
  LastDartTime = realTime;
  if (HandModelController) HandModelController->ReleaseDart();
  engine::Transform* spawn = DartSpawnTrans ? &DartSpawnTrans->transform() : nullptr;
  GameEventManager::requireSpawnDart(spawn, CuursorScreenPos.x, CuursorScreenPos.y, CurPlayerIndex);
}

bool PlayerController::IsDartBoardRange(float x, float y) {
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(world(), camera->ScreenPointToRay(engine::vec2(x, y)), kBoardRayLength, "Board", hit))
    return false;
  // The board's centre is on the world's z axis: only x and y count.
  return glm::length(engine::vec2(hit.point.x, hit.point.y)) <= BoardRadius;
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
