// Menus opened and closed by identifier, one overlay deep, and the field
// suggested on the board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "input/ARInputController.h"
#include "play/PlayerController.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace {

// Puts a UIManager over a bare canvas of named objects, then reads back which menus are active and
// which board fields are lit. Tests open and close menus by identifier, or register renderers
// through Field() and compare Lit() after a suggestion. Menu names stand in MenuIdentifier order,
// because tests cast an index to the identifier and expect the name at the same place. A new menu
// therefore needs its name here, its enumerator and the loops up to 11 changed together.
constexpr const char* kMenus[] = {"StartButton", "ModeMenu",  "SwitchPlayerMenu",    "EndMenu",
                                  "PlayMenu",    "TutorialMenu", "TutorialModeOneMenu", "TutorialModeTwoMenu",
                                  "PauseMenu",   "ScoreMenu", "ReadyMenu"};

class Menus : public test::WorldFixture {
 protected:
  void SetUp() override {
    // This state belongs to the classes, not to the test's world, so it is cleared before new
    // components are created and again in TearDown, keeping one test's menus and players out of
    // the next.
    UIManager::ResetClassState();
    PlayerController::ResetClassState();
    ARInputController::ResetClassState();
    world.CreateObject("ARInputController").Add<ARInputController>();
    engine::SceneObject& canvas = world.CreateObject("CanvasGame");
    // Menus start hidden, so one found active later was opened by the test.
    for (const char* name : kMenus) world.CreateObject(name, &canvas).SetActive(false);
    setup = &world.CreateObject("SetupMenu", &canvas);
    setup->SetActive(false);
    inputTutorial = &world.CreateObject("InputTutorialMenu", &canvas);
    ui = &world.CreateObject("UIManager").Add<UIManager>();
    player = &world.CreateObject("PlayerController").Add<PlayerController>();
  }
  void TearDown() override {
    UIManager::ResetClassState();
    PlayerController::ResetClassState();
    ARInputController::ResetClassState();
  }
  engine::SceneObject* Menu(MenuIdentifier id) { return ui->GetMenu(id); }

  // Registers a dark renderer with the manager and keeps the same pointer in `fields`, where Lit()
  // looks for it. Calling it twice with one score puts two renderers under that score.
  engine::MeshRenderer& Field(int score) {
    engine::MeshRenderer& r = world.CreateObject("F" + std::to_string(score)).Add<engine::MeshRenderer>();
    r.SetEnabled(false);
    ui->AddDartFieldNotify(score, &r);
    fields[score].push_back(&r);
    return r;
  }
  // The scores whose fields are lit.
  std::vector<int> Lit() const {
    // The map yields scores in ascending order and each lit renderer adds one entry, so two lit
    // fields of 60 give {60, 60}.
    std::vector<int> lit;
    for (const auto& [score, list] : fields)
      for (const auto* r : list)
        if (r->enabled()) lit.push_back(score);
    return lit;
  }

  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
  engine::SceneObject* setup = nullptr;
  engine::SceneObject* inputTutorial = nullptr;
  std::map<int, std::vector<engine::MeshRenderer*>> fields;
  engine::LogCapture log;
};

TEST_F(Menus, FindsTheElevenMenusInIdentifierOrder) {
  for (int i = 0; i < 11; ++i) {
    ASSERT_NE(Menu(static_cast<MenuIdentifier>(i)), nullptr) << i;
    EXPECT_EQ(Menu(static_cast<MenuIdentifier>(i))->name(), kMenus[i]);
  }
  // Max stands for "no menu": it has no object, and it is the previous menu until one has been
  // opened. The current menu is Main from the start.
  EXPECT_EQ(Menu(MenuIdentifier::Max), nullptr);
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), MenuIdentifier::Main);
  EXPECT_EQ(ui->GetLastMenuIdentifier(), MenuIdentifier::Max);
}

TEST_F(Menus, AnOverlayClosesBackToTheMenuBeneath) {
  ui->SwithToMenu(MenuIdentifier::Playing, 1, true);
  ui->SwithToMenu(MenuIdentifier::Pause, 1, false);
  EXPECT_TRUE(Menu(MenuIdentifier::Playing)->activeSelf());
  EXPECT_TRUE(Menu(MenuIdentifier::Pause)->activeSelf());
  EXPECT_EQ(ui->GetLastMenuIdentifier(), MenuIdentifier::Playing);
  ui->CloseMenu();
  EXPECT_FALSE(Menu(MenuIdentifier::Pause)->activeSelf());
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), MenuIdentifier::Playing);
  EXPECT_EQ(ui->GetCurrentActiveUI(), Menu(MenuIdentifier::Playing));
  // A second close hides Playing, which stays current: the previous menu is not cleared.
  ui->CloseMenu();
  EXPECT_FALSE(Menu(MenuIdentifier::Playing)->activeSelf());
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), MenuIdentifier::Playing);
  // Opening with closeOther closes the current menu and forgets the previous one.
  ui->SwithToMenu(MenuIdentifier::End, 0, true);
  ui->CloseMenu();
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), MenuIdentifier::Max);
  EXPECT_EQ(ui->GetCurrentActiveUI(), nullptr);
  // One log entry for each of the three openings above; closing adds none under this name.
  EXPECT_EQ(log.Count("SwithToMenu"), 3);
}

TEST_F(Menus, CloseAllHidesEveryMenuAndKeepsTheState) {
  ui->SwithToMenu(MenuIdentifier::Playing, 0, true);
  ui->SwithToMenu(MenuIdentifier::Ready, 0, false);
  ui->CloseAllMenu();
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(Menu(static_cast<MenuIdentifier>(i))->activeSelf()) << i;
  // Only the objects are hidden: Ready stays current and Playing stays the previous menu.
  EXPECT_EQ(ui->GetCurrentMenuIdentifier(), MenuIdentifier::Ready);
  EXPECT_EQ(ui->GetLastMenuIdentifier(), MenuIdentifier::Playing);
}

TEST_F(Menus, TheGestureHelpShowsOnMenusWorkedByGestures) {
  ui->SwithToMenu(MenuIdentifier::Main, 0, true);
  EXPECT_TRUE(inputTutorial->activeSelf());
  ui->SwithToMenu(MenuIdentifier::Playing, 0, true);
  EXPECT_FALSE(inputTutorial->activeSelf());
  setup->SetActive(true);  // the set-up guide covers it
  ui->SwithToMenu(MenuIdentifier::TutorialModeTwo, 0, true);
  EXPECT_FALSE(inputTutorial->activeSelf());
}

TEST_F(Menus, SuggestsTheHighestReachableField) {
  for (int s : {60, 57, 45, 42, 21, 20, 1}) Field(s);
  Field(60);  // two fields share 60: both light up
  struct Case {
    int left;
    std::vector<int> lit;
  };
  // The expected field is the best single dart that does not exceed what is left: 301 is capped at
  // 60, 59 gives 57 and 44 gives 42. Zero and negative totals light nothing.
  const std::vector<Case> cases = {{301, {60, 60}}, {60, {60, 60}}, {59, {57}}, {44, {42}}, {45, {45}},
                                   {22, {21}},      {20, {20}},     {1, {1}},   {0, {}},    {-7, {}}};
  for (const Case& c : cases) {
    // Lighting 60 first means each case must also put out an earlier highlight: for 59 both 60s
    // have to go dark before 57 counts as right.
    ui->HighlightSuggestField(60);
    ui->HighlightSuggestField(c.left);
    EXPECT_EQ(Lit(), c.lit) << c.left;
  }
  // 0 switches off but keeps the list; a score with no fields lights nothing.
  ui->HighlightSuggestField(57);
  ui->HighlightSuggestField(0);
  EXPECT_EQ(ui->GetHighlightFieldMesh().size(), 1u);
  // The search does not fall back to a lower registered field: 45 would fit within 55, yet nothing
  // lights and the list becomes empty.
  ui->HighlightSuggestField(55);  // 54: none registered
  EXPECT_TRUE(Lit().empty());
  EXPECT_TRUE(ui->GetHighlightFieldMesh().empty());
}

TEST_F(Menus, HighlightedFieldsTakeTheHighlightMaterial) {
  auto mat = world.resources().Load<engine::Material>("Materials/Mat_highlight_field");
  ui->HighLightMat = mat;
  engine::MeshRenderer& f = Field(60);
  ui->HighlightSuggestField(301);
  EXPECT_EQ(f.sharedMaterial(), mat);
  EXPECT_EQ(&ui->GetHighlightFieldMesh(), ui->DartFieldNotify.at(60).get());  // the very registered list
}

TEST_F(Menus, ScoresSuggestFromTheTotalOnlyInTwoPlayerPlay) {
  for (int s : {60, 42}) Field(s);
  player->TogglePlay(PlayStatus::Start, 0);
  // In mode 0 the total of 42 has no effect on the suggestion, which stays at 60. The same total
  // in mode 1 below moves it to 42.
  ui->RefreshPlayUI(0, 42, 2, false);
  EXPECT_EQ(ui->GetCurrentPlayerScore(), 42);
  EXPECT_EQ(Lit(), (std::vector<int>{60}));
  player->TogglePlay(PlayStatus::Start, 1);
  ui->RefreshPlayUI(1, 42, 18, false);
  EXPECT_EQ(Lit(), (std::vector<int>{42}));
  // Opening the play screen suggests from 301.
  ui->SwithToMenu(MenuIdentifier::Playing, 1, true);
  EXPECT_EQ(Lit(), (std::vector<int>{60}));
}

}  // namespace
