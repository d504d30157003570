/*
 * Runs the menus: it finds their objects by name at creation, opens and closes them, and turns
 * keys, gestures and touches into calls on the current screen or into game events. SwithToMenu and
 * CloseMenu maintain the current menu and one remembered beneath it, and the per-frame dispatch
 * reads that state to decide which input rules apply. DispatchInput goes first, and
 * DispatchPointer runs only when it did not act. Beside the menus, score updates pass through here
 * to the play screen and choose which registered board meshes are highlighted.
 */
#include "ui/UIManager.h"

#include <array>
#include <string_view>

#include "engine/Canvas.h"
#include "engine/Control.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "input/ARInputController.h"
#include "input/GestureListener.h"
#include "play/DartManager.h"
#include "play/PlayerController.h"
#include "ui/MenuOption.h"
#include "ui/SetupUIManager.h"
#include "ui/UI_Base.h"
#include "ui/UI_CollectScore.h"
#include "ui/UI_Play.h"
#include "ui/UI_Result.h"

namespace {

// Menu objects under the canvas root, in MenuIdentifier order.
constexpr std::array<std::string_view, 11> kMenuNames{
    "StartButton", "ModeMenu",    "SwitchPlayerMenu", "EndMenu",   "PlayMenu",  "TutorialMenu",
    "TutorialModeOneMenu", "TutorialModeTwoMenu", "PauseMenu", "ScoreMenu", "ReadyMenu"};

// Unset objects are skipped, and SetActive is called only on a real change, so this can run every
// frame.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

// Menu objects whose absence the game survives but a player would notice.
constexpr std::array<std::string_view, 4> kOtherObjects{"SetupMenu", "InputTutorialMenu", "InputShape", "CanvasGame"};

}  // namespace

void UIManager::DeclareFields(engine::Fields& f) { f.Field("HighLightMat", HighLightMat); }

void UIManager::OnCreate() {
  CanvasRoot = world().Find("CanvasGame");
  MenuList.clear();
  std::string missing;
  for (std::string_view menu : kMenuNames) {
    engine::SceneObject* found = CanvasRoot ? CanvasRoot->FindChild(menu) : nullptr;
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(menu);
    // A missing menu still gets an empty entry. GetMenu uses the identifier as index, so leaving
    // one out would shift every menu after it.
    MenuList.emplace_back(found);
  }
  if (CanvasRoot) {
    SetupMenu = CanvasRoot->FindChild("SetupMenu");
    canvas_ = CanvasRoot->Get<engine::Canvas>();
  }
  InputTutorialMenu = world().Find("InputTutorialMenu");
  InputShape = world().Find("InputShape");
  if (InputShape) {
    if (engine::SceneObject* p = InputShape->FindDescendant("InputShapeProgress")) InputShapeProgress = p->Get<engine::Image>();
    if (engine::SceneObject* b = InputShape->FindDescendant("InputShapeBody")) InputShapeBody = b->Get<engine::Image>();
  }
  if (engine::SceneObject* m = GetMenu(MenuIdentifier::Playing)) UI_PlayInst = m->Get<UI_Play>();
  if (engine::SceneObject* m = GetMenu(MenuIdentifier::End)) UI_ResultInst = m->Get<UI_Result>();
  if (engine::SceneObject* m = GetMenu(MenuIdentifier::ScoreCollect)) UI_CollectScoreInst = m->Get<UI_CollectScore>();
  if (SetupMenu) UI_SetupInst = SetupMenu->Get<SetupUIManager>();
  // The listener is looked up only here; without an input controller at this moment the gesture
  // branches stay off and keys and touches do the work.
  if (ARInputController* input = ARInputController::Instance()) gestureListener = input->object().Get<GestureListener>();
  confirmPicture_ = world().resources().Load<engine::Sprite>("UI/Tutorial/confirm");
  leftPicture_ = world().resources().Load<engine::Sprite>("UI/Tutorial/left");
  rightPicture_ = world().resources().Load<engine::Sprite>("UI/Tutorial/right");
  hits_.reserve(64);
  // The game plays on without any of these, but a player would miss them:
  // say so once instead of leaving an empty screen unexplained.
  const std::array<bool, 4> present{bool(SetupMenu), bool(InputTutorialMenu), bool(InputShape), bool(CanvasRoot)};
  // The entries of `present` must stand in the same order as kOtherObjects, or the warning names
  // the wrong object.
  for (std::size_t i = 0; i < kOtherObjects.size(); ++i)
    if (!present[i]) missing += (missing.empty() ? "" : ", ") + std::string(kOtherObjects[i]);
  if (!missing.empty()) engine::Log::Warning("UIManager: the scene has no " + missing + "; the game goes on without");
}

// Gives null both for an identifier past the list and for a menu the scene lacks, so callers must
// check the result.
engine::SceneObject* UIManager::GetMenu(MenuIdentifier id) const {
  const auto index = static_cast<std::size_t>(id);
  return index < MenuList.size() ? MenuList[index].get() : nullptr;
}

// Opens a menu in place of the current one, or on top of it when closeOther is false; then the
// current menu stays open and becomes the one that CloseMenu returns to. Only one such menu is
// remembered.
void UIManager::SwithToMenu(MenuIdentifier menuIdentifier, std::int32_t playMode, bool closeOther) {
  engine::Log::Info("SwithToMenu");
  // No gesture begun for the old menu may act on the new one.
  if (ARInputController* input = ARInputController::Instance()) input->ResetGestureData();
  // Must come before the fields are set below: CloseMenu acts on the old current menu and puts the
  // last one in its place, which is then overwritten.
  if (CurrentActiveUI && closeOther) CloseMenu();
  if (closeOther) {
    LastActiveUI = nullptr;
    LastMenuIdentifier = MenuIdentifier::Max;
  } else {
    LastActiveUI = CurrentActiveUI;
    LastMenuIdentifier = CurrentMenuIdentifier;
  }
  CurrentMenuIdentifier = menuIdentifier;
  CurrentActiveUI = GetMenu(menuIdentifier);  // none for Max
  if (CurrentActiveUI) {
    if (UI_Base* screen = CurrentActiveUI->Get<UI_Base>())
      screen->StartThisUI();
    else
      CurrentActiveUI->SetActive(true);
    if (menuIdentifier == MenuIdentifier::Playing) {
      if (UI_PlayInst) UI_PlayInst->ConfigPlayMode(playMode);
      // Starts play with the suggestion for 301, whatever playMode is; RefreshPlayUI replaces it
      // at the next score.
      HighlightSuggestField(301);
    }
  }
  // A finger still down from the old menu then has no option to confirm when it lifts over the new
  // one.
  pressedOption_ = -1;
  ShowInputTutorial(menuIdentifier);
}

void UIManager::ShowInputTutorial(MenuIdentifier menu) {
  const bool gestureMenu = menu == MenuIdentifier::Main || menu == MenuIdentifier::GameMode ||
                           menu == MenuIdentifier::Tutorial || menu == MenuIdentifier::TutorialModeOne ||
                           menu == MenuIdentifier::TutorialModeTwo;
  // The set-up guide has precedence; DismissSetup calls this again once the guide is gone.
  SetActive(InputTutorialMenu, gestureMenu && !IsSetupShown());
}

// Leaves the current menu through its screen's own exit, or just hides an object that has no
// UI_Base, and makes the remembered menu current. That menu is not started again, since it stayed
// open underneath.
void UIManager::CloseMenu() {
  if (CurrentActiveUI) {
    if (UI_Base* screen = CurrentActiveUI->Get<UI_Base>())
      screen->ExitThisUI();
    else
      CurrentActiveUI->SetActive(false);
  }
  CurrentMenuIdentifier = LastMenuIdentifier;
  CurrentActiveUI = LastActiveUI;
  // The key guide goes with the last menu: it would stay over the fly-in
  // after the mode's tutorial closed.
  if (!CurrentActiveUI) SetActive(InputTutorialMenu, false);
}

// Hides the objects directly: ExitThisUI is not run, and the current and last menu stay recorded
// as they were.
void UIManager::CloseAllMenu() {
  for (const auto& menu : MenuList) SetActive(menu, false);
}

// Passes the score on to the play screen and renews the board suggestion. In two-player play a
// total of 40 asks for a suggestion for 40; in other play the request is for 60 each time.
void UIManager::RefreshPlayUI(std::int32_t playerIndex, std::int32_t total_score, std::int32_t add_score,
                              bool bBomb) {
  if (UI_PlayInst) UI_PlayInst->RefreshScore(playerIndex, total_score, add_score, bBomb);
  CurrentPlayerScore = total_score;
  PlayerController* player = PlayerController::Instance();
  // In two-player play the total is what is still to be scored.
  HighlightSuggestField(player && player->IsPlayingTwo() ? total_score : 60);
}

void UIManager::RefreshSingleTime(float timeLeft) {
  if (UI_PlayInst) UI_PlayInst->RefreshTime(timeLeft);
}

void UIManager::RefreshTwoTime(float timeLeft) {
  if (UI_PlayInst) UI_PlayInst->RefreshTwoTime(timeLeft);
}

void UIManager::ShowPlayResultUI(std::int32_t playMode, std::int32_t player1_score, std::int32_t player2_score) {
  if (UI_ResultInst) UI_ResultInst->ShowPlayResult(playMode, player1_score, player2_score);
}

void UIManager::RefreshPlayer(std::int32_t newPlayer) {
  if (UI_PlayInst) UI_PlayInst->RefreshPlayerTurn(newPlayer);
}

void UIManager::SetRoundCollectScore(std::int32_t collectScore, bool bBomb) {
  if (UI_CollectScoreInst) UI_CollectScoreInst->UpdateScore(collectScore, bBomb);
}

// ---- per frame ----------------------------------------------------------------

void UIManager::OnFrame() {
  ShowGestureHint();
  // The pointer gets its turn only when nothing was triggered above, so one frame cannot, for
  // instance, confirm by key and by touch at once.
  if (!DispatchInput()) DispatchPointer();
}

bool UIManager::IsSetupShown() const { return SetupMenu && SetupMenu->activeSelf(); }

UI_Base* UIManager::CurrentScreen() const { return CurrentActiveUI ? CurrentActiveUI->Get<UI_Base>() : nullptr; }

// Shows the picture and fill of the gesture under way. Play, score collection, the ready screen
// and no menu at all have no hint.
void UIManager::ShowGestureHint() {
  const bool playMenu = !CurrentActiveUI || IsCurrent(MenuIdentifier::Playing) ||
                        IsCurrent(MenuIdentifier::ScoreCollect) || IsCurrent(MenuIdentifier::Ready);
  if (playMenu || !gestureListener) {
    SetActive(InputShape, false);
    return;
  }
  SetActive(InputShape, false);
  const GestureListener& g = *gestureListener;
  float progress = 0.0f;
  const std::shared_ptr<const engine::Sprite>* picture = nullptr;
  // The first gesture with progress wins, in the order confirm, left, right: with 0.2 on confirm
  // and 0.9 on left, the confirm picture shows at 0.2.
  if (g.GetRaiseLeftHandProgress() > 0.0f) {
    progress = g.GetRaiseLeftHandProgress();
    picture = &confirmPicture_;
  } else if (g.GetSelectLeftProgress() > 0.0f) {
    progress = g.GetSelectLeftProgress();
    picture = &leftPicture_;
  } else if (g.GetSelectRightProgress() > 0.0f) {
    progress = g.GetSelectRightProgress();
    picture = &rightPicture_;
  }
  if (!picture) return;
  SetActive(InputShape, true);
  if (InputShapeProgress) InputShapeProgress->SetFillAmount(progress);
  if (InputShapeBody) InputShapeBody->sprite = *picture;
}

void UIManager::DismissSetup() {
  // Stops the delayed opening as well; a guide dismissed early would otherwise still bring up its
  // panel later.
  if (UI_SetupInst) UI_SetupInst->StopAllSequences();
  // Has to be hidden before the call below, because ShowInputTutorial keeps the gesture guide off
  // while the set-up menu is active.
  SetActive(SetupMenu, false);
  // The gesture guide comes up with the menus it explains, not over play.
  ShowInputTutorial(CurrentActiveUI ? CurrentMenuIdentifier : MenuIdentifier::Max);
}

// Chooses the set of input rules for this frame. The set-up guide comes first, since it can lie
// over another menu and must take the input meant for it. Playing, score collection, ready and no
// menu all end as Play.
UIManager::Row UIManager::CurrentRow() const {
  if (IsSetupShown()) return Row::Setup;
  if (IsCurrent(MenuIdentifier::SwitchPlayer)) return Row::SwitchPlayer;
  if (IsCurrent(MenuIdentifier::Tutorial) || IsCurrent(MenuIdentifier::TutorialModeOne) ||
      IsCurrent(MenuIdentifier::TutorialModeTwo))
    return Row::Tutorial;
  if (IsCurrent(MenuIdentifier::Main) || IsCurrent(MenuIdentifier::GameMode) || IsCurrent(MenuIdentifier::End) ||
      IsCurrent(MenuIdentifier::Pause))
    return Row::Choice;
  return Row::Play;
}

// Handles keys, gestures and, on the screens without options, new touches. Returns true once
// something was triggered, which ends input for the frame; only one action is taken per call.
bool UIManager::DispatchInput() {
  const Row row = CurrentRow();
  // The pause ring shows only while the pause row below applies.
  if (row != Row::Play && UI_PlayInst) UI_PlayInst->ShowPauseProgress(0.0f);
  const engine::InputState& in = world().input();
  GestureListener* g = gestureListener.get();
  // True only in the frame the first finger lands, so a finger resting on the screen does not
  // trigger again on each frame.
  const bool newTouch = in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began;
  auto raise = [g] { return g && g->IsRaiseLeftHand(); };

  // Reacts to the release of K, unlike the rows below: the press that dismisses the guide is over
  // by then and cannot count as a new key-down for the menu under it.
  if (row == Row::Setup) {
    // A click or tap dismisses the guide too: a mouse or touch player would
    // be stuck behind it otherwise.
    if (in.GetKeyUp(engine::Key::K) || raise() || newTouch) {
      DismissSetup();
      pressedOption_ = -1;
      return true;
    }
    return false;
  }
  if (row == Row::SwitchPlayer) {
    if (in.GetKeyDown(engine::Key::K) || raise() || newTouch) {
      GameEventManager::switchPlayerInput();
      return true;
    }
    return false;
  }
  if (row == Row::Tutorial) {
    if (in.GetKeyDown(engine::Key::K) || raise() || newTouch) {
      GameEventManager::closeTutorial(CurrentMenuIdentifier);
      return true;
    }
    return false;
  }
  // New touches are left out here on purpose of the return value: false lets DispatchPointer find
  // which option was touched.
  if (row == Row::Choice) {
    UI_Base* screen = CurrentScreen();
    if (in.GetKeyDown(engine::Key::K) || raise()) {
      if (screen) screen->ConfirmButton();
      return true;
    }
    if (in.GetKeyDown(engine::Key::J) || (g && g->IsSelectLeft())) {
      if (screen) screen->LeftButton();
      return true;
    }
    if (in.GetKeyDown(engine::Key::L) || (g && g->IsSelectRight())) {
      if (screen) screen->RightButton();
      return true;
    }
    return false;
  }
  // Play. A pause by K needs a press that began here: the K that confirmed
  // "continue" on the pause screen, still held, must not pause again. A tap
  // within one frame is a press too.
  if (in.GetKeyDown(engine::Key::K)) kDownInPlay_ = true;
  // The key-down test keeps a tap whose press and release fall within one frame, when GetKey may
  // already be false.
  if (!in.GetKey(engine::Key::K) && !in.GetKeyDown(engine::Key::K)) kDownInPlay_ = false;
  PlayerController* player = PlayerController::Instance();
  // No pausing while a dart is in the air.
  const bool pausable = player && player->IsPlaying() && !DartManager::IsFlyingDart();
  if (UI_PlayInst) UI_PlayInst->ShowPauseProgress(pausable && g ? g->GetPauseProgress() : 0.0f);
  if (!pausable) return false;
  // A K pressed during a dart's flight is not lost: kDownInPlay_ stays set while the key is held,
  // so the pause comes in the first frame that allows it.
  if ((in.GetKeyDown(engine::Key::K) || (in.GetKey(engine::Key::K) && kDownInPlay_)) || (g && g->IsPausePose())) {
    kDownInPlay_ = false;
    GameEventManager::pauseGame();
    return true;
  }
  return false;
}

// Finds the option under a point. Each hit is climbed to its nearest MenuOption, so a label inside
// a button counts as the button, and from there to the enclosing UI_Base, returned in `screen`.
// Hits without an option are passed over. Gives -1 with `screen` null when nothing fits;
// optionObject_ holds the option's object until the next call.
std::int32_t UIManager::OptionAt(engine::vec2 screenPoint, engine::SceneObject*& screen) {
  optionObject_ = nullptr;
  screen = nullptr;
  if (!canvas_ || canvas_->Raycast(screenPoint, hits_) == 0) return -1;
  for (engine::Graphic* hit : hits_) {
    for (engine::SceneObject* o = &hit->object(); o; o = o->parent()) {
      const MenuOption* option = o->Get<MenuOption>();
      if (!option) continue;
      for (engine::SceneObject* s = o; s; s = s->parent())
        if (s->Get<UI_Base>()) {
          screen = s;
          optionObject_ = o;
          return option->option;
        }
      // An option outside any screen ends the search; hits after it are not tried.
      return -1;
    }
  }
  return -1;
}

void UIManager::DispatchPointer() {
  // Only the screens with options (main menu, mode, pause, result) take the
  // pointer; the others are worked by any touch above, play by aiming.
  UI_Base* screen = CurrentScreen();
  if (CurrentRow() != Row::Choice || !screen) {
    // Forgets a press that began on an option screen, so it cannot be confirmed after that screen
    // comes back.
    pressedOption_ = -1;
    ShowPressed(nullptr);
    return;
  }
  const engine::InputState& in = world().input();
  engine::SceneObject* under = nullptr;
  // A hovering mouse selects what it moves onto (a still one leaves the
  // keys and gestures in charge).
  const engine::vec2 mouse = in.mousePosition();
  if (mouse != lastMouse_) {
    lastMouse_ = mouse;
    const std::int32_t hovered = OptionAt(mouse, under);
    // An option of another screen, such as one still open beneath, is found by the ray but must
    // not change this screen's selection.
    if (hovered >= 0 && under == &screen->object()) screen->SelectOption(hovered);
  }
  if (in.touchCount() == 0) {
    ShowPressed(nullptr);
    return;
  }
  const engine::Touch& touch = in.GetTouch(0);
  // Must follow the hover test, as it overwrites `under` and optionObject_, which from here on
  // have to describe the touch and not the mouse.
  const std::int32_t option = OptionAt(touch.position, under);
  const bool onThisScreen = option >= 0 && under == &screen->object();
  if (touch.phase == engine::TouchPhase::Began) {
    // Touching an option selects it; lifting the finger on it confirms.
    pressedOption_ = onThisScreen ? option : -1;
    // The screen is kept with the index because indices repeat: each screen can have its own
    // option 0.
    pressedScreen_ = onThisScreen ? under : nullptr;
    ShowPressed(onThisScreen ? optionObject_ : nullptr);
    if (onThisScreen) screen->SelectOption(option);
    return;
  }
  if (touch.phase != engine::TouchPhase::Ended) {
    // Pressed while the finger stays on the option it went down on.
    const bool held = onThisScreen && option == pressedOption_ && pressedScreen_.get() == under;
    // Sliding off only drops the pressed look. pressedOption_ stays, so sliding back restores the
    // look and lifting there still confirms.
    ShowPressed(held ? optionObject_ : nullptr);
    return;
  }
  ShowPressed(nullptr);
  // Down on option 0 and up on option 1 confirms nothing; both ends must match in option and
  // screen.
  const bool confirm = onThisScreen && option == pressedOption_ && pressedScreen_.get() == under;
  pressedOption_ = -1;
  pressedScreen_ = nullptr;
  if (!confirm) return;
  // Selected again because keys, gestures or a moving mouse may have changed the selection since
  // the finger went down, and ConfirmButton takes no index.
  screen->SelectOption(option);
  screen->ConfirmButton();
}

// Gives one option the pressed look and takes it from the one before; null just clears it. An
// unchanged face returns at once, so calling this every frame costs little.
void UIManager::ShowPressed(engine::SceneObject* face) {
  if (pressedFace_.get() == face) return;
  constexpr float kPressedScale = 0.95f;                              // of the option's size
  constexpr engine::Color kPressedTint{0.78f, 0.78f, 0.84f, 1.0f};  // on its face
  if (engine::SceneObject* was = pressedFace_.get()) {
    // The normal look is fixed as white and scale 1, not read back from the object, so an option
    // designed with another tint or scale would lose it after its first press.
    if (engine::Image* image = was->Get<engine::Image>()) image->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (engine::Control* control = was->Get<engine::Control>()) control->SetLocalScale(engine::vec3(1.0f));
  }
  pressedFace_ = face;
  if (!face) return;
  if (engine::Image* image = face->Get<engine::Image>()) image->color = kPressedTint;
  if (engine::Control* control = face->Get<engine::Control>()) control->SetLocalScale(engine::vec3(kPressedScale));
}

// Returns the first entry that does not exceed score_left, so the result depends on the order of
// `scores`: with 60, 50, 40 a score of 55 gives 50, while with 40 in front it would give 40. Gives
// -1 when no entry fits.
std::int32_t UIManager::FindNotifyScore(std::int32_t score_left) const {
  for (std::int32_t s : scores)
    if (s <= score_left) return s;
  return -1;
}

// Registers a mesh under a score. Several meshes may share one score and then light up together.
// The list is held by shared pointer, so a mesh added to the score now highlighted joins the list
// in use.
void UIManager::AddDartFieldNotify(std::int32_t score, engine::MeshRenderer* field_mesh) {
  auto found = DartFieldNotify.find(score);
  if (found != DartFieldNotify.end()) {
    found->second->emplace_back(field_mesh);
    return;
  }
  DartFieldNotify.emplace(score, std::make_shared<MeshList>(MeshList{engine::Ref<engine::MeshRenderer>(field_mesh)}));
}

// Moves the highlight to the meshes registered for the suggested score.
void UIManager::HighlightSuggestField(std::int32_t score_left) {
  // Needed apart from the clearing below, which is not reached when no positive suggestion is
  // found.
  if (score_left <= 0)
    for (const auto& mesh : *CurrentHighlightMeshes)
      if (mesh) mesh->SetEnabled(false);
  const std::int32_t n = FindNotifyScore(score_left);
  if (n <= 0) return;
  for (const auto& mesh : *CurrentHighlightMeshes)
    if (mesh) mesh->SetEnabled(false);
  auto found = DartFieldNotify.find(n);
  if (found == DartFieldNotify.end()) {
    // The loops dereference CurrentHighlightMeshes without a null check, so NoMeshes is put in
    // rather than a null pointer.
    CurrentHighlightMeshes = NoMeshes;
    return;
  }
  // Shares the registered list instead of copying it; the next call uses this pointer to know
  // which meshes to switch off.
  CurrentHighlightMeshes = found->second;
  for (const auto& mesh : *CurrentHighlightMeshes) {
    if (!mesh) continue;
    mesh->SetEnabled(true);
    mesh->SetMaterial(HighLightMat);
  }
}
