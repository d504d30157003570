#pragma once
// A fixture that plays a real scene file of the game (the game's types
// registered, every class-wide slot reset around the test) in frames of
// 1/60 s, with the input of each frame fed before it.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "app/GameTypes.h"
#include "match/MatchFixture.h"
#include "support/WorldFixture.h"

namespace test {

class GameScene : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ResetGameClassState();
    app::RegisterGameTypes(world.types());
  }
  void TearDown() override { ResetGameClassState(); }

  void Load(std::string_view scene) {
    const engine::SceneLoadResult loaded = world.LoadScene(scene);
    ASSERT_TRUE(loaded.ok) << loaded.error;
  }
  // One frame; what was fed to the input before it is this frame's input.
  void Frame() {
    Frames(1, kFrame);
    world.input().BeginFrame();
  }
  // Frames until `done`, at most `seconds`; false when it never came.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  // Frames for `seconds`, to the nearest frame.
  void Wait(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) Frame();
  }
};

}  // namespace test
