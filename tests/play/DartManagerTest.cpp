/*
 * Throws darts through the spawn event and checks where they land and what they report. Throw
 * raises requireSpawnDart; the pool takes a dart from its free list or template, aims it along the
 * camera ray through the screen point and fires it at once. Stepping frames then brings the
 * landing event, which the pool hears before Record copies it into the running test's list. The
 * flying flag and the event hub are shared by the whole class, so the order of subscription
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Template.h"
#include "play/Dart.h"
#include "play/DartBoardLayout.h"
#include "play/DartField.h"

namespace {

using engine::vec2;
using engine::vec3;

struct Landing {
  engine::SceneObject* dart;
  std::int32_t score;
  FieldType kind;
  engine::MeshRenderer* mesh;
  bool flyingWhenReported;  // IsFlyingDart() as a later listener sees it
};
// Record is a plain function without captured state, so it reaches the running test's list through
// this pointer, which SetUp sets before any dart can land.
std::vector<Landing>* gLandings = nullptr;

void Record(engine::SceneObject* dart, std::int32_t score, FieldType kind, engine::MeshRenderer* mesh) {
  // Reading the flag here exposes the listener order: false means the pool's own handler has
  // already run for this landing.
  gLandings->push_back({dart, score, kind, mesh, DartManager::IsFlyingDart()});
}

class Spawning : public test::BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    pool = &world.CreateObject("DartManager").Add<DartManager>();
    Factory::SetInstance(pool);
    pool->template_ = std::make_shared<engine::Template>(engine::Template::FromFunction("Dart", [](engine::SceneObject& root) {
      root.Add<Dart>();
      root.world().CreateObject("Flight", &root).Add<engine::MeshRenderer>();
    }));
    spawn = &world.CreateObject("DartSpawnTrans");
    spawn->transform().localPosition = {0.15f, -0.25f, 0.45f};
    gLandings = &landings;
    // The match controller listens after the pool, as in the game.
    GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&Record>());
  }

  // The event is handled before this returns, so usedObjects().back() is the new dart straight
  // afterwards. Coordinates are screen points: 640, 360 meets the middle of the board.
  void Throw(vec2 screen, PlayerIndex who = PlayerIndex::Player_1) {
    GameEventManager::requireSpawnDart(&spawn->transform(), screen.x, screen.y, who);
  }
  // Steps frames until a landing is reported (at most two seconds).
  int UntilLanding() {
    // Compares against the count at entry, so landings from earlier throws don't end the wait. A
    // result of 120 can also mean that nothing landed.
    const std::size_t before = landings.size();
    int n = 0;
    while (landings.size() == before && n < 120) {
      Frames(1, 1.0f / 60.0f);
      ++n;
    }
    return n;
  }

  DartManager* pool = nullptr;
  engine::SceneObject* spawn = nullptr;
  std::vector<Landing> landings;
};

TEST_F(Spawning, ADartAimedAtEachFieldsCentreLandsThereAndReportsThatField) {
  for (const BoardField& f : DartBoardLayout().Fields()) {
    SCOPED_TRACE(f.name);
    Throw(ScreenOf(f.Centre()));
    ASSERT_TRUE(DartManager::IsFlyingDart());
    engine::SceneObject* dart = pool->usedObjects().back().get();
    const float flight = dart->Get<Dart>()->flyTime;
    const int frames = UntilLanding();
    // A dart starts halfway through its flight time, so only half remains, rounded up to whole
    // frames. A flyTime of 0.6 s gives 0.6 * 0.5 * 60 = 18 frames; the small subtraction keeps
    // float noise from turning that into 19.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(flight * 0.5f * 60.0f - 1e-3f)));
    const Landing& l = landings.back();
    EXPECT_EQ(l.dart, dart);
    EXPECT_EQ(l.kind, f.kind);
    EXPECT_EQ(l.score, f.score);
    ASSERT_NE(l.mesh, nullptr);
    EXPECT_EQ(l.mesh->object().name(), f.name);
    EXPECT_FALSE(l.flyingWhenReported);  // the pool heard it first
    // Compared in the board's local space, where the face lies at z = 0 and the layout's centres
    // are given.
    const vec3 onBoard = board().transform().InverseTransformPoint(dart->transform().position());
    EXPECT_NEAR(onBoard.x, f.Centre().x, 2e-4f);
    EXPECT_NEAR(onBoard.y, f.Centre().y, 2e-4f);
    EXPECT_NEAR(onBoard.z, 0.0f, 1e-4f);
    // Puts the dart back on the free list, so the next throw reuses it. Without this each field
    // would cost a new dart and the final count of one free object would not hold.
    pool->ClearFactory();
  }
  EXPECT_EQ(landings.size(), 82u);
  EXPECT_EQ(pool->freeObjects().size(), 1u);  // one dart, reused for every throw
}

TEST_F(Spawning, LogLinesNameTheAimPointTheFieldAndTheHitPoint) {
  engine::LogCapture log;
  const vec3 t20 = DartBoardLayout().Fields()[1].Centre();  // treble 20, straight up
  const vec2 screen = ScreenOf(t20);
  Throw(screen);
  ASSERT_GE(log.Lines().size(), 2u);
  // rfind with position 0 matches only at the start of the text. The aim point printed here comes
  // from a projection, so only the fixed beginning is compared.
  EXPECT_EQ(log.Lines()[0].text.rfind("Spawn Dart!:", 0), 0u);
  EXPECT_EQ(log.Lines()[1].text.rfind("!!!TRIPLE60(0.0000, 0.1030, 2.3700)", 0), 0u) << log.Lines()[1].text;

  // Clearing makes indices 0 and 1 refer to the next throw alone: the aim point first, then the
  // result of the hit test.
  log.Clear();
  Throw({640.0f, 360.0f});
  EXPECT_EQ(log.Lines()[0].text, "Spawn Dart!:640,360");
  EXPECT_EQ(log.Lines()[1].text, "!!!BULLSEYE50(0.0000, 0.0000, 2.3700)");
  log.Clear();
  // Fractions are printed as they are, without padding, while whole numbers such as 640 carry no
  // decimal point.
  Throw({0.5f, 719.25f});
  EXPECT_EQ(log.Lines()[0].text, "Spawn Dart!:0.5,719.25");
  EXPECT_EQ(log.Lines()[1].text, "No valid dart target!!");
}

TEST_F(Spawning, AMissLandsInTheAirBeforeTheCameraForNothingAndStillReports) {
  const vec2 corner{10.0f, 10.0f};
  Throw(corner);
  const engine::Ray ray = camera->ScreenPointToRay(corner);
  Dart* dart = pool->usedObjects().back()->Get<Dart>();
  // With nothing hit, the target lies 0.35 along the ray from its origin. The landing event still
  // comes, with score 0, SINGLE and no mesh, so whoever waits for a landing also hears of a miss.
  const vec3 expected = ray.origin + ray.direction * 0.35f;
  EXPECT_NEAR(glm::distance(dart->targetEndPos, expected), 0.0f, 1e-6f);
  UntilLanding();
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].score, 0);
  EXPECT_EQ(landings[0].kind, FieldType::SINGLE);
  EXPECT_EQ(landings[0].mesh, nullptr);
  EXPECT_FALSE(DartManager::IsFlyingDart());
}

// The report equals that of a complete miss; only the resting place tells them apart, since here
// the ray does strike something and the dart stops there.
TEST_F(Spawning, TheNumberRingHoldsTheDartForNothing) {
  const vec3 surround{0.0f, -0.19f, 0.0f};  // on the 3 of the number ring
  Throw(ScreenOf(surround));
  UntilLanding();
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].score, 0);
  EXPECT_EQ(landings[0].kind, FieldType::SINGLE);
  EXPECT_EQ(landings[0].mesh, nullptr);
  const vec3 at = board().transform().InverseTransformPoint(landings[0].dart->transform().position());
  EXPECT_NEAR(at.y, -0.19f, 1e-3f);  // it sits on the board's back
}

TEST_F(Spawning, DartsAppearAtTheSpawnPointTiltedAtRandomAndFlyTheConfiguredArc) {
  // Speed and height are copied from the pool into the dart at each throw, so they have to be set
  // beforehand.
  pool->FireSpeed = 4.0f;
  pool->FireHeight = 0.1f;
  // The tilt is random, so repeated throws sample its range: 5 to 10 degrees about x, none about y
  // and 0 to 90 about z.
  for (int i = 0; i < 30; ++i) {
    Throw({640.0f, 400.0f});
    Dart* dart = pool->usedObjects().back()->Get<Dart>();
    EXPECT_EQ(dart->moveStartLoc, spawn->transform().position());
    EXPECT_EQ(dart->flySpeed, 4.0f);
    EXPECT_EQ(dart->flyHeight, 0.1f);
    const vec3 e = dart->transform().localEulerAngles();
    EXPECT_GE(e.x, 5.0f - 1e-3f);
    EXPECT_LE(e.x, 10.0f + 1e-3f);
    // remainder folds a full turn back to zero: 359.9995 becomes -0.0005 and passes, where a plain
    // comparison would fail.
    EXPECT_NEAR(std::remainder(e.y, 360.0f), 0.0f, 1e-3f);
    EXPECT_GE(e.z, -1e-3f);
    EXPECT_LE(e.z, 90.0f + 1e-3f);
    const engine::quat before = dart->transform().rotation();
    Frames(1);
    EXPECT_EQ(dart->transform().rotation(), before);  // the flight keeps the spawn tilt
    pool->ClearFactory();
  }
}

TEST_F(Spawning, TheFlyingFlagFollowsSpawnsAndLandings) {
  EXPECT_FALSE(DartManager::IsFlyingDart());
  Throw(ScreenOf({0.0f, 0.05f, 0.0f}));
  // Both flights are almost equally long. The head start of one frame puts their landings in
  // different frames, so UntilLanding can stop between them.
  Frames(1, 1.0f / 60.0f);
  Throw(ScreenOf({0.0f, -0.05f, 0.0f}));
  EXPECT_TRUE(DartManager::IsFlyingDart());
  UntilLanding();
  EXPECT_EQ(landings.size(), 1u);
  EXPECT_FALSE(DartManager::IsFlyingDart());  // the first landing clears it, the second still flies
  UntilLanding();
  EXPECT_EQ(landings.size(), 2u);
  EXPECT_EQ(pool->usedObjects().size(), 2u);  // thrown darts stay on the board
}

// Taking the dart back drops its pending landing. Only a landing lowers the flying flag, so it
// stays raised here although no dart is in the air.
TEST_F(Spawning, ClearingTheBoardInFlightCancelsThatLanding) {
  Throw(ScreenOf({0.0f, 0.05f, 0.0f}));
  pool->ClearFactory();
  Frames(60);
  EXPECT_TRUE(landings.empty());
  EXPECT_TRUE(DartManager::IsFlyingDart());  // until the next dart lands
  Throw(ScreenOf({0.0f, 0.05f, 0.0f}));
  UntilLanding();
  EXPECT_EQ(landings.size(), 1u);
  EXPECT_FALSE(DartManager::IsFlyingDart());
}

TEST_F(Spawning, ThePoolSubscribesAtCreationInsteadOfInitialisingAndLeavesTheHubWhenDestroyed) {
  engine::LogCapture log;
  engine::SceneObject& other = world.CreateObject("Pool2");
  other.Add<DartManager>();
  EXPECT_FALSE(log.ContainsPrefix("Factory: init"));
  // The count is already 2 with no frame stepped, so the pool subscribes while it is being added.
  // Destroying it removes its own entry and leaves the first pool's.
  EXPECT_EQ(GameEventManager::onRequireSpawnDart.Count(), 2u);
  world.Destroy(other);
  EXPECT_EQ(GameEventManager::onRequireSpawnDart.Count(), 1u);
  EXPECT_EQ(GameEventManager::onDartReachBoard.Count(), 2u);  // the pool and the recorder
  // Destroying one pool raises this class-wide flag even though another pool is still alive.
  EXPECT_TRUE(Factory::applicationIsQuitting);
}

TEST_F(Spawning, ThePlayerColourOfTheThrowerIsOnTheFlight) {
  auto p1 = std::make_shared<engine::Material>();
  auto p2 = std::make_shared<engine::Material>();
  // Replaced before the first throw, while the free list is empty, so the dart is built from this
  // template. The lambda holds p1 and p2 by reference, so they must live until the throw.
  // FlightMesh is set inside it because each copy has to point at its own child.
  pool->template_ = std::make_shared<engine::Template>(engine::Template::FromFunction("Dart", [&](engine::SceneObject& root) {
    Dart& d = root.Add<Dart>();
    d.DartMat_Player1 = p1;
    d.DartMat_Player2 = p2;
    d.FlightMesh = &root.world().CreateObject("Flight", &root).Add<engine::MeshRenderer>();
  }));
  Throw({640.0f, 360.0f}, PlayerIndex::Player_2);
  Dart* dart = pool->usedObjects().back()->Get<Dart>();
  EXPECT_EQ(dart->FlightMesh->sharedMaterial(), p2);
}

}  // namespace
