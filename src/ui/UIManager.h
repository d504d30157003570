#pragma once
// The menu manager: owns the game's canvas of menus, opens and closes them
// by identifier (one overlay deep), turns gestures, the keys K (confirm),
// J (left) and L (right), touches and the mouse into the current screen's
// buttons or hub events each frame, shows a hint while a menu gesture is
// being made, forwards score, time and turn updates to the play screens,
// and lights up on the board the field the player is advised to aim at.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/SingletonMono.h"
#include "game/MenuIdentifier.h"

class GestureListener;
class SetupUIManager;
class UI_Base;
class UI_CollectScore;
class UI_Play;
class UI_Result;

namespace engine {
class Canvas;
class Graphic;
class Sprite;
}  // namespace engine

class UIManager : public SingletonMono<UIManager> {
  ENGINE_BEHAVIOUR(UIManager)
 public:
  using MeshList = std::vector<engine::Ref<engine::MeshRenderer>>;

  std::shared_ptr<const engine::Material> HighLightMat;  // given to highlighted board fields

  void DeclareFields(engine::Fields& f) override;

  // Opens a menu: closeOther true replaces the current one, false stacks it
  // as an overlay on it (one level deep).
  void SwithToMenu(MenuIdentifier menuIdentifier, std::int32_t playMode, bool closeOther);
  // Closes the current menu and makes the one beneath it current again.
  void CloseMenu();
  // Hides every menu at once, without closing animations.
  void CloseAllMenu();

  // Play-screen updates.
  void RefreshPlayUI(std::int32_t playerIndex, std::int32_t total_score, std::int32_t add_score, bool bBomb);
  void RefreshSingleTime(float timeLeft);  // seconds
  void RefreshTwoTime(float timeLeft);     // seconds
  void ShowPlayResultUI(std::int32_t playMode, std::int32_t player1_score, std::int32_t player2_score);
  void RefreshPlayer(std::int32_t newPlayer);  // a PlayerIndex
  void SetRoundCollectScore(std::int32_t collectScore, bool bBomb);
  std::int32_t GetCurrentPlayerScore() const { return CurrentPlayerScore; }

  // A board field's mesh, registered under its points by the field at its
  // creation; several fields may share one score.
  void AddDartFieldNotify(std::int32_t score, engine::MeshRenderer* field_mesh);
  // Field suggestion. score_left <= 0 switches the highlight off.
  void HighlightSuggestField(std::int32_t score_left);
  // The meshes highlighted now (the very list registered for that score).
  const MeshList& GetHighlightFieldMesh() const { return *CurrentHighlightMeshes; }
  // The first suggestion value <= score_left, or -1.
  std::int32_t FindNotifyScore(std::int32_t score_left) const;

  // Read-only views of the menu state.
  engine::SceneObject* GetCurrentActiveUI() const { return CurrentActiveUI.get(); }
  engine::SceneObject* GetLastActiveUI() const { return LastActiveUI.get(); }
  MenuIdentifier GetCurrentMenuIdentifier() const { return CurrentMenuIdentifier; }
  MenuIdentifier GetLastMenuIdentifier() const { return LastMenuIdentifier; }
  engine::SceneObject* GetMenu(MenuIdentifier id) const;
  UI_Play* GetPlayScreen() const { return UI_PlayInst.get(); }
  bool IsSetupShown() const;
  // Hides the set-up guide for good, as the player's first confirm does.
  void DismissSetup();

  // The remainder of the player about to throw, for the score screen until
  // that player's first dart lands (a turn may time out with none).
  void SetCurrentPlayerScore(std::int32_t score) { CurrentPlayerScore = score; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::SceneObject> CanvasRoot;  // "CanvasGame"
  engine::Ref<engine::SceneObject> SetupMenu;
  std::vector<engine::Ref<engine::SceneObject>> MenuList;  // by MenuIdentifier
  engine::Ref<engine::SceneObject> InputTutorialMenu;
  engine::Ref<engine::SceneObject> CurrentActiveUI;
  engine::Ref<engine::SceneObject> LastActiveUI;
  MenuIdentifier CurrentMenuIdentifier = MenuIdentifier::Main;
  MenuIdentifier LastMenuIdentifier = MenuIdentifier::Max;
  engine::Ref<UI_Play> UI_PlayInst;
  engine::Ref<UI_Result> UI_ResultInst;
  engine::Ref<UI_CollectScore> UI_CollectScoreInst;
  engine::Ref<SetupUIManager> UI_SetupInst;
  engine::Ref<engine::SceneObject> InputShape;  // the gesture hint
  engine::Ref<engine::Image> InputShapeProgress;
  engine::Ref<engine::Image> InputShapeBody;
  engine::Ref<GestureListener> gestureListener;
  std::int32_t CurrentPlayerScore = 0;

  // Which row of the input dispatch applies now, first that fits: the
  // set-up guide, the hand-over, a tutorial, a screen with options, play.
  enum class Row { Setup, SwitchPlayer, Tutorial, Choice, Play };
  Row CurrentRow() const;

  // Per-frame steps.
  void ShowGestureHint();
  bool DispatchInput();  // true when an action happened
  void DispatchPointer();
  void ShowInputTutorial(MenuIdentifier menu);
  UI_Base* CurrentScreen() const;
  bool IsCurrent(MenuIdentifier id) const { return CurrentActiveUI && CurrentMenuIdentifier == id; }
  // The option (and its screen) under a screen point, or -1; optionObject_
  // is its control.
  std::int32_t OptionAt(engine::vec2 screenPoint, engine::SceneObject*& screen);
  // The pressed look (a little smaller and darker) on the option a finger
  // holds down; none takes it off again.
  void ShowPressed(engine::SceneObject* face);

  std::shared_ptr<const engine::Sprite> confirmPicture_, leftPicture_, rightPicture_;
  engine::Ref<engine::Canvas> canvas_;
  std::vector<engine::Graphic*> hits_;  // scratch of the pointer test, reserved once
  bool kDownInPlay_ = false;            // K went down while the play row applied
  std::int32_t pressedOption_ = -1;     // the option the first finger went down on
  engine::Ref<engine::SceneObject> pressedScreen_;
  engine::Ref<engine::SceneObject> pressedFace_;   // the option showing the pressed look
  engine::SceneObject* optionObject_ = nullptr;    // OptionAt's last find
  engine::vec2 lastMouse_{-1.0f};

 public:
  // Board field meshes by their points; several fields may share one score.
  // Lists are shared with CurrentHighlightMeshes.
  std::map<std::int32_t, std::shared_ptr<MeshList>> DartFieldNotify;

 private:
  // Suggestion table: trebles 60 down to 21 (step 3), then 20 down to 1.
  static constexpr std::array<std::int32_t, 34> scores{60, 57, 54, 51, 48, 45, 42, 39, 36, 33, 30, 27,
                                                        24, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                                        10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
  std::shared_ptr<MeshList> NoMeshes = std::make_shared<MeshList>();  // a suggestion with no fields
  std::shared_ptr<MeshList> CurrentHighlightMeshes = NoMeshes;
};
