#include "ui/UIManager.h"

#include <array>
#include <string_view>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "input/GestureListener.h"
#include "play/PlayerController.h"

namespace {

// Menu objects under the canvas root, in MenuIdentifier order.
constexpr std::array<std::string_view, 11> kMenuNames{
    "StartButton", "ModeMenu",    "SwitchPlayerMenu", "EndMenu",   "PlayMenu",  "TutorialMenu",
    "TutorialModeOneMenu", "TutorialModeTwoMenu", "PauseMenu", "ScoreMenu", "ReadyMenu"};

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void UIManager::DeclareFields(engine::Fields& f) { f.Field("HighLightMat", HighLightMat); }

void UIManager::OnCreate() {
  CanvasRoot = world().Find("CanvasGame");
  MenuList.clear();
  for (std::string_view menu : kMenuNames) MenuList.emplace_back(CanvasRoot ? CanvasRoot->FindChild(menu) : nullptr);
  if (CanvasRoot) SetupMenu = CanvasRoot->FindChild("SetupMenu");
  InputTutorialMenu = world().Find("InputTutorialMenu");
  InputShape = world().Find("InputShape");
  if (ARInputController* input = ARInputController::Instance()) gestureListener = input->object().Get<GestureListener>();
}

engine::SceneObject* UIManager::GetMenu(MenuIdentifier id) const {
  const auto index = static_cast<std::size_t>(id);
  return index < MenuList.size() ? MenuList[index].get() : nullptr;
}

void UIManager::SwithToMenu(MenuIdentifier menuIdentifier, std::int32_t playMode, bool closeOther) {
  engine::Log::Info("SwithToMenu");
  // No gesture begun for the old menu may act on the new one.
  if (ARInputController* input = ARInputController::Instance()) input->ResetGestureData();
  if (CurrentActiveUI && closeOther) CloseMenu();
  if (closeOther) {
    LastActiveUI = nullptr;
    LastMenuIdentifier = MenuIdentifier::Max;
  } else {
    LastActiveUI = CurrentActiveUI;
    LastMenuIdentifier = CurrentMenuIdentifier;
  }
  CurrentMenuIdentifier = menuIdentifier;
  CurrentActiveUI = GetMenu(menuIdentifier);
  if (CurrentActiveUI) {
    // Menu screens with an opening animation take over here once they exist;
    // a plain menu object is shown by activating it.
    CurrentActiveUI->SetActive(true);
    if (menuIdentifier == MenuIdentifier::Playing) {
      (void)playMode;  // the play screen's mode set-up comes with the play screen
      HighlightSuggestField(301);
    }
  }
  const bool gestureMenu = menuIdentifier == MenuIdentifier::Main || menuIdentifier == MenuIdentifier::GameMode ||
                           menuIdentifier == MenuIdentifier::Tutorial ||
                           menuIdentifier == MenuIdentifier::TutorialModeOne ||
                           menuIdentifier == MenuIdentifier::TutorialModeTwo;
  const bool setupShown = SetupMenu && SetupMenu->activeSelf();
  SetActive(InputTutorialMenu, gestureMenu && !setupShown);
}

void UIManager::CloseMenu() {
  // Menu screens with a closing animation take over here once they exist.
  SetActive(CurrentActiveUI, false);
  CurrentMenuIdentifier = LastMenuIdentifier;
  CurrentActiveUI = LastActiveUI;
}

void UIManager::CloseAllMenu() {
  for (const auto& menu : MenuList) SetActive(menu, false);
}

void UIManager::RefreshPlayUI(std::int32_t playerIndex, std::int32_t total_score, std::int32_t add_score,
                              bool bBomb) {
  // The play screen's score display takes playerIndex, add_score and bBomb
  // once it exists.
  (void)playerIndex;
  (void)add_score;
  (void)bBomb;
  CurrentPlayerScore = total_score;
  PlayerController* player = PlayerController::Instance();
  // In two-player play the total is what is still to be scored.
  HighlightSuggestField(player && player->IsPlayingTwo() ? total_score : 60);
}

// The four below only forward to the play, result and score screens, which
// take them once those screens exist.
void UIManager::RefreshSingleTime(float timeLeft) { (void)timeLeft; }
void UIManager::RefreshTwoTime(float timeLeft) { (void)timeLeft; }
void UIManager::ShowPlayResultUI(std::int32_t playMode, std::int32_t player1_score, std::int32_t player2_score) {
  (void)playMode;
  (void)player1_score;
  (void)player2_score;
}
void UIManager::RefreshPlayer(std::int32_t newPlayer) { (void)newPlayer; }
void UIManager::SetRoundCollectScore(std::int32_t collectScore, bool bBomb) {
  (void)collectScore;
  (void)bBomb;
}

std::int32_t UIManager::FindNotifyScore(std::int32_t score_left) const {
  for (std::int32_t s : scores)
    if (s <= score_left) return s;
  return -1;
}

void UIManager::AddDartFieldNotify(std::int32_t score, engine::MeshRenderer* field_mesh) {
  auto found = DartFieldNotify.find(score);
  if (found != DartFieldNotify.end()) {
    found->second->emplace_back(field_mesh);
    return;
  }
  DartFieldNotify.emplace(score, std::make_shared<MeshList>(MeshList{engine::Ref<engine::MeshRenderer>(field_mesh)}));
}

void UIManager::HighlightSuggestField(std::int32_t score_left) {
  if (score_left <= 0)
    for (const auto& mesh : *CurrentHighlightMeshes)
      if (mesh) mesh->SetEnabled(false);
  const std::int32_t n = FindNotifyScore(score_left);
  if (n <= 0) return;
  for (const auto& mesh : *CurrentHighlightMeshes)
    if (mesh) mesh->SetEnabled(false);
  auto found = DartFieldNotify.find(n);
  if (found == DartFieldNotify.end()) {
    CurrentHighlightMeshes = NoMeshes;
    return;
  }
  CurrentHighlightMeshes = found->second;
  for (const auto& mesh : *CurrentHighlightMeshes) {
    if (!mesh) continue;
    mesh->SetEnabled(true);
    mesh->SetMaterial(HighLightMat);
  }
}
