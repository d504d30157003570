// The dartboard as the player sees it, rendered offscreen: a regulation
// board in its real colours, and three darts thrown through the aim ray at
// known points, sitting where they landed. The frames are written to
// $DARTS_SHOT_DIR (default: the working directory) as board_face.png and
// board_darts.png for a look by eye.
#include "OffscreenFixture.h"

#include "desktop/Image.h"
#include "desktop/SceneRenderer.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/GameEventManager.h"
#include "play/Dart.h"
#include "play/DartBoardBuilder.h"
#include "play/DartBoardLayout.h"
#include "play/DartManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::vec2;
using engine::vec3;

// An unset or empty variable gives the bare name, relative to the working directory; otherwise the
// directory and a slash go in front. The directory has to exist already, as it is not created
// here.
std::string ShotPath(const char* name) {
  const char* dir = std::getenv("DARTS_SHOT_DIR");
  return (dir && *dir ? std::string(dir) + "/" : std::string()) + name;
}

// Builds a small world with a camera, the board, the UI manager and a dart pool, and draws it
// through the scene renderer. Tests change the world, call Frame() for the pixels, and use
// ScreenOf() to find where a board point lies in them. The raw pointers refer to objects the world
// owns, so they are good only as long as it is.
class BoardRender : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    // A failed ASSERT in the base only leaves the base's SetUp, so without this check the null
    // renderer or text would be dereferenced below.
    if (HasFatalFailure()) return;
    ResetClassState();
    scene = std::make_unique<desktop::SceneRenderer>(*renderer, *text);
    // The world's screen must match the frame's size, or projected points would not land on the
    // pixels they name.
    world.SetScreenSize(size.x, size.y);

    // A close look at the board from straight in front, 0.75 m away.
    engine::SceneObject& cam = world.CreateObject("GameCam");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = {0.0f, 0.0f, -0.75f};
    camera = &cam.Add<engine::Camera>();
    // From 0.75 m, 40 degrees from top to bottom show 2 * 0.75 * tan(20°), about 0.55 m, of the
    // board's plane. A point 0.26 m above the centre is thus just inside the frame.
    camera->fieldOfView = 40.0f;
    camera->nearClipPlane = 0.05f;
    camera->backgroundColor = {0.32f, 0.28f, 0.24f, 1.0f};  // a wall

    engine::SceneObject& menus = world.CreateObject("UIManager");
    ui = &menus.Add<UIManager>();
    UIManager::SetInstance(ui);
    ui->HighLightMat = world.resources().Load<engine::Material>("Materials/Mat_highlight_field");
    board = &world.CreateObject("Dartboard").Add<DartBoardBuilder>();

    auto& res = world.resources();
    pool = &world.CreateObject("DartManager").Add<DartManager>();
    Factory::SetInstance(pool);
    // The function keeps a reference to the world's resources, so the template must not be used
    // after the world is gone.
    pool->template_ = std::make_shared<engine::Template>(engine::Template::FromFunction("Dart", [&res](engine::SceneObject& root) {
      Dart& d = root.Add<Dart>();
      d.DartMat_Player1 = res.Load<engine::Material>("Materials/Dart/Player1");
      d.DartMat_Player2 = res.Load<engine::Material>("Materials/Dart/Player2");
      for (const char* part : {"Point", "Barrel", "Shaft", "Flight"}) {
        auto& r = root.world().CreateObject(part, &root).Add<engine::MeshRenderer>();
        r.SetMesh(res.Load<engine::Mesh>(std::string("Meshes/Dart/") + part));
        // The flight takes the player's material; the other parts take the one with their own
        // name, such as Materials/Dart/Barrel.
        const std::string mat = std::string(part) == "Flight" ? "Player1" : part;
        r.SetMaterial(res.Load<engine::Material>("Materials/Dart/" + mat));
        if (std::string(part) == "Flight") d.FlightMesh = &r;
      }
    }));
    spawn = &world.CreateObject("DartSpawn");
    spawn->transform().localPosition = {0.1f, -0.1f, -0.6f};
    world.Step(1.0f / 60.0f);  // the board starts
  }
  void TearDown() override {
    // The scene renderer was built on the renderer and the text renderer, so it goes before the
    // base destroys them. After a SetUp that stopped early it is null and the reset does nothing.
    scene.reset();
    OffscreenFixture::TearDown();
    ResetClassState();
  }
  // These statics outlive a test and its world, so they are cleared both before the world is
  // filled and after the test.
  static void ResetClassState() {
    GameEventManager::ClearAll();
    Factory::ResetClassState();
    UIManager::ResetClassState();
    DartManager::bDartFlying = false;
  }
  // Drops the depth and keeps pixels counted from the bottom left, which is what at() expects.
  vec2 ScreenOf(vec3 point) const { return vec2(camera->WorldToScreenPoint(point)); }
  desktop::Image Frame() {
    scene->render(world, size);
    return renderer->readPixels();
  }
  void Save(const desktop::Image& img, const char* name) {
    std::string error;
    EXPECT_TRUE(img.savePng(ShotPath(name), error)) << error;
  }

  engine::WorldConfig Config() {
    engine::WorldConfig c;
    c.realClock = &clock;
    c.dataDir = DARTS_DATA_DIR;
    return c;
  }

  // The clock is declared before the world because Config() hands out its address; members are
  // destroyed in reverse, so the world goes first.
  engine::ManualClock clock;
  engine::World world{Config()};
  std::unique_ptr<desktop::SceneRenderer> scene;
  engine::Camera* camera = nullptr;
  DartBoardBuilder* board = nullptr;
  UIManager* ui = nullptr;
  DartManager* pool = nullptr;
  engine::SceneObject* spawn = nullptr;
};

// The colour checks use wide bands rather than exact values, because lighting changes the shade
// that reaches the frame.
bool Reddish(glm::u8vec4 c) { return c.r > 120 && c.g < 80 && c.b < 80; }
bool Greenish(glm::u8vec4 c) { return c.g > 70 && c.r < 60 && c.b < 110 && c.g > c.b; }
bool Dark(glm::u8vec4 c) { return c.r < 50 && c.g < 50 && c.b < 50; }
bool Creamy(glm::u8vec4 c) { return c.r > 170 && c.g > 150 && c.b > 110 && c.r >= c.b; }
bool Bluish(glm::u8vec4 c) { return c.b > 40 && c.b > c.r + 25 && c.b > c.g + 10; }  // lit from the side

TEST_F(BoardRender, TheBoardShowsItsRegulationColours) {
  const desktop::Image img = Frame();
  Save(img, "board_face.png");
  const DartBoardLayout layout;
  for (const BoardField& f : layout.Fields()) {
    SCOPED_TRACE(f.name);
    const glm::u8vec4 c = at(img, ScreenOf(f.Centre()));
    // Sectors alternate from the black 20; their rings are red on black, green on cream.
    int index = 0;
    while (DartBoardLayout::kSectorOrder[static_cast<std::size_t>(index)] != f.number && index < 19) ++index;
    // 20 is at index 0, so its field is dark; the sector at index 1 is light. 50 and 25 are
    // decided by their numbers alone, since the search just stops at 19 for a number it does not
    // find.
    const bool dark = f.number == 50 || (f.number != 25 && index % 2 == 0);
    if (f.kind == FieldType::SINGLE)
      EXPECT_TRUE(dark ? Dark(c) : Creamy(c)) << c;
    else
      EXPECT_TRUE(dark ? Reddish(c) : Greenish(c)) << c;
  }
  // The number ring is black with white numbers: some bright pixels around the 20.
  const vec2 twenty = ScreenOf({0.0f, layout.NumberRadius, 0.0f});
  // The square is 25 by 25 pixels, 625 in all, and more than 20 of them must be near white.
  int bright = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      const glm::u8vec4 c = at(img, static_cast<int>(twenty.x) + dx, static_cast<int>(twenty.y) + dy);
      bright += c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_GT(bright, 20);
  EXPECT_TRUE(Dark(at(img, ScreenOf({0.0f, 0.21f, 0.0f}))));   // the number ring between the 20's digits
  EXPECT_FALSE(Dark(at(img, ScreenOf({0.0f, 0.26f, 0.0f}))));  // the wall beyond the frame
}

TEST_F(BoardRender, ASuggestedFieldLightsUpOverTheFace) {
  const DartBoardLayout layout;
  // 60 is the score of the treble 20, which is field 1 of the layout; field 0 is the single next
  // to it.
  ui->HighlightSuggestField(60);
  const desktop::Image img = Frame();
  Save(img, "board_highlight.png");
  // Only printed for comparison. The checks ask for strong green and weak red, which the bare red
  // treble cannot satisfy.
  const glm::u8vec4 highlight = u8(glm::vec4(0.2f, 1.0f, 0.4f, 1.0f));
  const glm::u8vec4 t20 = at(img, ScreenOf(layout.Fields()[1].Centre()));
  EXPECT_GT(t20.g, 150) << t20 << " against " << highlight;
  EXPECT_LT(t20.r, 120) << t20;
  EXPECT_TRUE(Dark(at(img, ScreenOf(layout.Fields()[0].Centre()))));  // the single 20 beside it is not lit
  ui->HighlightSuggestField(0);
  EXPECT_TRUE(Reddish(at(Frame(), ScreenOf(layout.Fields()[1].Centre()))));  // off again: the face shows
}

TEST_F(BoardRender, ThreeDartsSitWhereTheyLanded) {
  const DartBoardLayout layout;
  // Treble 20, bull, double 16: board-local points (the board is at the origin).
  const vec3 targets[3] = {layout.Fields()[1].Centre(), {0.0f, 0.0f, 0.0f}, vec3(0.0f)};
  std::vector<vec3> aims{targets[0], targets[1]};
  for (const BoardField& f : layout.Fields())
    if (f.name == "d_32") aims.push_back(f.Centre());
  // The double 16 is looked up by name, so this confirms it was found exactly once before aims is
  // indexed up to 2 below.
  ASSERT_EQ(aims.size(), 3u);
  for (const vec3& aim : aims) {
    const vec2 screen = ScreenOf(aim);
    GameEventManager::requireSpawnDart(&spawn->transform(), screen.x, screen.y, PlayerIndex::Player_1);
    // Thirty steps of 1/60 s give each dart half a second to land before the next is thrown.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
  }
  EXPECT_FALSE(DartManager::IsFlyingDart());
  const desktop::Image img = Frame();
  Save(img, "board_darts.png");
  ASSERT_EQ(pool->usedObjects().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject* dart = pool->usedObjects()[i].get();
    // The dart's origin must lie within 0.1 mm of the aimed point. Matching by index relies on the
    // pool listing its darts in the order thrown.
    EXPECT_NEAR(glm::distance(dart->transform().position(), aims[i]), 0.0f, 1e-4f);
    // The blue flight of player 1 shows where the dart's tail is.
    const vec3 tail = dart->transform().TransformPoint({0.0f, 0.0f, -0.14f});
    // The tail is projected on its own because it stands off the board, and perspective moves it
    // away from the landing point.
    const vec2 p = ScreenOf(tail);
    int blue = 0;
    glm::u8vec4 bluest{0};
    // The search covers 31 by 31 pixels around the tail, and more than 8 must be blue, so a thin
    // sliver of the flight is enough.
    for (int dy = -15; dy <= 15; ++dy)
      for (int dx = -15; dx <= 15; ++dx) {
        const glm::u8vec4 c = at(img, static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        blue += Bluish(c);
        // Keeps the pixel with the largest lead of blue over red, only for the failure message.
        if (c.b - c.r > bluest.b - bluest.r) bluest = c;
      }
    EXPECT_GT(blue, 8) << bluest;
  }
}

}  // namespace
