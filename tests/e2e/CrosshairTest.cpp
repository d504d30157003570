// The crosshair over darts that have landed, in the real game scene: it
// thins out over a dart on the board, so the player sees the dart it would
// cover, and comes back to full strength beside it.
#include <gtest/gtest.h>

#include "app/QuickStart.h"
#include "engine/Camera.h"
#include "play/DartManager.h"
#include "play/PlayerController.h"
#include "support/GameScene.h"

namespace {

class Crosshair : public test::GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    Load("DartsGame");
    Frame();
    ASSERT_TRUE(app::StartMatchNow(world, 0));
    player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
  }
  engine::vec2 OnBoard(engine::vec2 boardPoint) const {
    const engine::Camera& cam = *world.Find("Cameras/GameCam")->Get<engine::Camera>();
    const engine::vec3 centre = world.Find("Dartboard/DartBoard")->transform().position();
    return engine::vec2(cam.WorldToScreenPoint(centre + engine::vec3(boardPoint, 0.0f)));
  }
  // The finger moves the crosshair to `at` and rests there half a second.
  void AimAt(engine::vec2 at) {
    world.input().TouchMove(3, at);
    Frame();
    Wait(0.5);
  }
  float Alpha() const { return player->GetCursorImage()->color.a; }

  PlayerController* player = nullptr;
};

TEST_F(Crosshair, ThinsOutOverALandedDartOnly) {
  const engine::vec2 aim = OnBoard({0.03f, 0.06f});
  world.input().TouchDown(3, {100.0f, 100.0f});
  Frame();
  AimAt(aim);
  EXPECT_GT(Alpha(), 0.95f);  // nothing landed yet
  world.input().TouchUp(3, aim);
  Frame();
  ASSERT_TRUE(RunUntil([] { return !DartManager::IsFlyingDart(); }, 3.0));
  // The next dart aimed at the same spot: the crosshair lets the first show.
  world.input().TouchDown(3, aim);
  Frame();
  AimAt(aim + engine::vec2(2.0f, 1.0f));
  EXPECT_LT(Alpha(), 0.4f);
  EXPECT_GT(Alpha(), 0.2f);  // still there to aim with
  // A little beside it, full strength again; and back over it, thin again.
  AimAt(aim + engine::vec2(80.0f, 0.0f));
  EXPECT_GT(Alpha(), 0.95f);
  AimAt(aim);
  EXPECT_LT(Alpha(), 0.4f);
}

}  // namespace
