#pragma once
// A small world for tests: a manual real-time clock, a fixed frame delta and
// the game's data folder.

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/World.h"

namespace test {

class WorldFixture : public ::testing::Test {
 protected:
  static constexpr float kDelta = 0.25f;  // exact in binary, so timings are exact

  engine::WorldConfig Config() {
    engine::WorldConfig config;
    config.realClock = &clock;
    config.dataDir = DARTS_DATA_DIR;
    return config;
  }

  // Steps n frames, moving the real clock along with game time.
  void Frames(int n, float delta = kDelta) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(delta);
      world.Step(delta);
    }
  }

  engine::ManualClock clock;
  engine::World world{Config()};
};

}  // namespace test
