// Once the pool is warm, neither a flying dart's frames nor a throw allocate:
// counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <memory>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "play/Dart.h"
#include "play/DartBoardLayout.h"
#include "support/CountingAllocator.h"

namespace {

class DartAllocation : public test::BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    pool = &world.CreateObject("DartManager").Add<DartManager>();
    Factory::SetInstance(pool);
    pool->template_ = std::make_shared<engine::Template>(
        engine::Template::FromFunction("Dart", [](engine::SceneObject& root) { root.Add<Dart>(); }));
    spawn = &world.CreateObject("DartSpawn");
    spawn->transform().localPosition = {0.1f, -0.1f, 0.3f};
  }
  void TearDown() override {
    engine::Log::SetSink(previous);
    BoardFixture::TearDown();
  }
  void Throw(engine::vec2 screen) {
    GameEventManager::requireSpawnDart(&spawn->transform(), screen.x, screen.y, PlayerIndex::Player_2);
  }
  engine::Log::Sink previous;
  DartManager* pool = nullptr;
  engine::SceneObject* spawn = nullptr;
};

TEST_F(DartAllocation, FlightsAndThrowsFromAWarmPoolAllocateNothing) {
  const engine::vec2 t20 = ScreenOf(DartBoardLayout().Fields()[1].Centre());
  const engine::vec2 wide{5.0f, 5.0f};
  // Warm up: three darts made, thrown, landed, taken back; first steps done.
  for (int i = 0; i < 3; ++i) Throw(t20);
  Frames(30, 1.0f / 60.0f);
  pool->ClearFactory();
  ASSERT_EQ(pool->freeObjects().size(), 3u);

  const long before = test::AllocationCount();
  for (int round = 0; round < 5; ++round) {
    Throw(t20);
    Throw(wide);  // past the board
    Throw(ScreenOf({0.0f, -0.19f, 0.0f}));  // the number ring
    Frames(30, 1.0f / 60.0f);  // the three fly and land
    pool->ClearFactory();
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_FALSE(DartManager::IsFlyingDart());
}

}  // namespace
