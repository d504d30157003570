/*
 * Flies one dart without a pool or board and checks its arc, the frame it lands on, its report and
 * its flight colour. FireDart fixes the start, duration and result; stepping frames moves the dart
 * until it reaches the target and raises onDartReachBoard, which RecordLanding stores with the
 * frame number. Player changes recolour the dart only until it is fired, and it hears them only
 * after a first frame has let it subscribe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/GameEventManager.h"
#include "play/Dart.h"
#include "support/WorldFixture.h"

namespace {

struct Landing {
  engine::SceneObject* dart;
  std::int32_t score;
  FieldType kind;
  engine::MeshRenderer* mesh;
  // Frame number at the moment of the report, so a test can require an exact landing frame and not
  // just a landing.
  std::uint64_t frame;
};

// The listener is a plain function, so the list and the world reach it through these two pointers;
// both belong to the fixture and are valid only while a test runs.
std::vector<Landing>* gLandings = nullptr;
const engine::World* gWorld = nullptr;

void RecordLanding(engine::SceneObject* dart, std::int32_t score, FieldType kind, engine::MeshRenderer* mesh) {
  gLandings->push_back({dart, score, kind, mesh, gWorld->time().frameCount});
}

class Flight : public test::WorldFixture {
 protected:
  void SetUp() override {
    // Starts from an empty hub, since the colour test counts the exact number of player-change
    // subscribers.
    GameEventManager::ClearAll();
    gLandings = &landings;
    gWorld = &world;
    GameEventManager::onDartReachBoard.Subscribe(GameEventManager::OnDartReachBoard::Of<&RecordLanding>());
    engine::SceneObject& o = world.CreateObject("Dart");
    engine::SceneObject& flight = world.CreateObject("Flight", &o);
    flightMesh = &flight.Add<engine::MeshRenderer>();
    dart = &o.Add<Dart>();
    dart->DartMat_Player1 = p1;
    dart->DartMat_Player2 = p2;
    dart->FlightMesh = flightMesh;
  }
  void TearDown() override { GameEventManager::ClearAll(); }

  std::shared_ptr<const engine::Material> p1 = std::make_shared<engine::Material>();
  std::shared_ptr<const engine::Material> p2 = std::make_shared<engine::Material>();
  engine::MeshRenderer* flightMesh = nullptr;
  Dart* dart = nullptr;
  engine::MeshRenderer fieldMeshHolder;  // never live; only its address is reported
  std::vector<Landing> landings;
};

TEST_F(Flight, ArcOfThreeMetresStartsAtItsTopAndLandsOnceAfterHalfTheFlightTime) {
  const engine::vec3 start{0.0f, 1.0f, 0.0f};
  const engine::vec3 target{0.0f, 1.0f, 3.0f};
  dart->transform().SetPosition(start);
  Frames(1);  // first steps of the dart (it subscribes to player changes)
  // Read before firing, so the landing is expected at this frame plus the number of flight frames.
  const std::uint64_t fired = world.time().frameCount;
  dart->FireDart(target, 5.0f, 0.05f, PlayerIndex::Player_1, 60, FieldType::TRIPLE, &fieldMeshHolder);
  EXPECT_EQ(dart->currState, ArrowState::Fly);
  // 3 m at speed 5 takes 0.6 s, and the clock starts at half of that, the top of the arc. Only 0.3
  // s is left to fly.
  EXPECT_FLOAT_EQ(dart->flyTime, 0.6f);
  EXPECT_FLOAT_EQ(dart->timeStep, 0.3f);

  const float delta = 0.05f;  // 0.3 s is six frames of it
  Frames(1, delta);
  const engine::vec3 p = dart->transform().position();
  // After one frame the clock is at 0.35 s, so t is about 0.583. The dart is already beyond the
  // middle of the chord, and its height is 4 * 0.583 * 0.417 * 0.05, about 0.0486.
  const float t = 0.35f / 0.6f;  // just past the middle of the chord
  EXPECT_NEAR(p.z, 3.0f * t, 1e-5f);
  EXPECT_NEAR(p.y - 1.0f, 4.0f * t * (1.0f - t) * 0.05f, 1e-5f);
  EXPECT_GT(p.y - 1.0f, 0.048f);  // close to the 0.05 peak

  const int frames = static_cast<int>(std::ceil(0.3f / delta - 1e-4f));
  // One frame has run and the last is stepped separately: 1 + 4 + 1 makes the six, with no landing
  // allowed after the fifth.
  Frames(frames - 2, delta);
  EXPECT_TRUE(landings.empty());
  Frames(1, delta);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].frame, fired + static_cast<std::uint64_t>(frames));
  EXPECT_EQ(landings[0].dart, &dart->object());
  EXPECT_EQ(landings[0].score, 60);
  EXPECT_EQ(landings[0].kind, FieldType::TRIPLE);
  EXPECT_EQ(landings[0].mesh, &fieldMeshHolder);
  // Exact equality: on landing the dart is on the target itself, not at the last interpolated
  // point.
  EXPECT_EQ(dart->transform().position(), target);
  EXPECT_EQ(dart->currState, ArrowState::Stationay);
  Frames(10, delta);
  EXPECT_EQ(landings.size(), 1u);  // once per FireDart
  EXPECT_EQ(dart->transform().position(), target);
}

TEST_F(Flight, LandingTimeIsRoundedUpToWholeFrames) {
  const struct {
    float distance, delta;
    int frames;
  } cases[] = {{3.0f, 0.25f, 2}, {3.0f, 0.1f, 3}, {1.0f, 1.0f / 60.0f, 6}, {0.5f, 0.02f, 3}};
  // Remaining time over frame length, rounded up: 0.3 / 0.25 = 1.2 gives 2 frames, and 0.05 / 0.02
  // = 2.5 gives 3. The exact quotients, 0.3 / 0.1 and 0.1 * 60, must not gain an extra frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    landings.clear();
    // The same dart is reused and distance is measured from where it stands, so each case first
    // returns it to the origin.
    dart->transform().SetPosition({0, 0, 0});
    dart->FireDart({0, 0, c.distance}, 5.0f, 0.05f, PlayerIndex::Player_1, 1, FieldType::SINGLE, nullptr);
    int n = 0;
    while (landings.empty() && n < 100) {
      Frames(1, c.delta);
      ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(std::ceil(c.distance / 5.0f * 0.5f / c.delta - 1e-3f), static_cast<float>(c.frames));
  }
}

// Neither case has an ordinary duration: a distance of 0 takes 0 s, and a speed of 0 would mean
// dividing by zero. Both must still report once and end on the target.
TEST_F(Flight, FiredAtItsOwnPositionOrWithNoSpeedItLandsOnTheFirstFlightFrame) {
  dart->transform().SetPosition({1, 2, 3});
  dart->FireDart({1, 2, 3}, 5.0f, 0.05f, PlayerIndex::Player_1, 0, FieldType::SINGLE, nullptr);
  EXPECT_EQ(dart->flyTime, 0.0f);
  Frames(1);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].mesh, nullptr);

  // A speed of 0 would never arrive: it lands at once rather than hold the match up.
  dart->FireDart({1, 2, 5}, 0.0f, 0.05f, PlayerIndex::Player_1, 0, FieldType::SINGLE, nullptr);
  Frames(1);
  ASSERT_EQ(landings.size(), 2u);
  EXPECT_EQ(dart->transform().position(), engine::vec3(1, 2, 5));
}

TEST_F(Flight, FiringAgainInFlightRestartsFromWhereItIsAndOnlyTheSecondLands) {
  dart->transform().SetPosition({0, 0, 0});
  dart->FireDart({0, 0, 3}, 5.0f, 0.05f, PlayerIndex::Player_1, 20, FieldType::SINGLE, nullptr);
  Frames(1, 0.1f);
  // The clock went from 0.3 to 0.4 s of 0.6 s, so the dart is at z = 2 and has not landed.
  const engine::vec3 midway = dart->transform().position();
  dart->FireDart({1, 0, 3}, 5.0f, 0.05f, PlayerIndex::Player_1, 40, FieldType::DOUBLE, nullptr);
  EXPECT_EQ(dart->moveStartLoc, midway);
  // Two seconds is longer than either flight, so a landing left over from the first shot would
  // appear as a second entry.
  Frames(20, 0.1f);
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_EQ(landings[0].score, 40);
  EXPECT_EQ(dart->transform().position(), engine::vec3(1, 0, 3));
}

TEST_F(Flight, ThePlayerColourFollowsPlayerChangesOnlyBeforeFiring) {
  Frames(1);  // subscribed once it has been active
  GameEventManager::playerIndexChange(PlayerIndex::Player_2);
  EXPECT_EQ(flightMesh->sharedMaterial(), p2);
  GameEventManager::playerIndexChange(PlayerIndex::Player_1);
  EXPECT_EQ(flightMesh->sharedMaterial(), p1);
  GameEventManager::playerIndexChange(static_cast<PlayerIndex>(7));  // no such player: unchanged
  EXPECT_EQ(flightMesh->sharedMaterial(), p1);

  // The flight shows the first player's material just before, so the new colour can only come from
  // FireDart's own player argument.
  dart->FireDart({0, 0, 3}, 5.0f, 0.05f, PlayerIndex::Player_2, 0, FieldType::SINGLE, nullptr);
  EXPECT_EQ(flightMesh->sharedMaterial(), p2);  // the thrower's colour at launch
  GameEventManager::playerIndexChange(PlayerIndex::Player_1);
  EXPECT_EQ(flightMesh->sharedMaterial(), p2);  // flying: unchanged
  Frames(10);
  GameEventManager::playerIndexChange(PlayerIndex::Player_1);
  EXPECT_EQ(flightMesh->sharedMaterial(), p2);  // on the board: unchanged

  // Still subscribed while switched off in a pool; not once destroyed.
  dart->object().SetActive(false);
  const std::size_t before = GameEventManager::onPlayerIndexChange.Count();
  EXPECT_EQ(before, 1u);
  // Destroyed while inactive, so the subscription has to go on destruction itself and not on
  // deactivation.
  world.Destroy(dart->object());
  EXPECT_EQ(GameEventManager::onPlayerIndexChange.Count(), 0u);
}

}  // namespace
