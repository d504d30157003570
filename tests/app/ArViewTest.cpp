// The AR view on the game scene: with the camera picture behind it the
// venue's room is not drawn but the board's surround and the lights stay;
// without it the room is back, also after a scene load.
#include <gtest/gtest.h>

#include "app/ArView.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "support/GameScene.h"

namespace {

class ArViewScene : public test::GameScene {
 protected:
  // Live mesh renderers under the venue's part `path`.
  int LiveUnder(const char* path) {
    engine::SceneObject* part = world.Find(path);
    EXPECT_NE(part, nullptr) << path;
    if (part == nullptr) return -1;
    std::vector<engine::MeshRenderer*> all;
    part->GetAllInChildren(all, true);
    int live = 0;
    for (const engine::MeshRenderer* r : all) live += r->isActiveAndEnabled();
    return live;
  }
  int LiveLights() {
    std::vector<engine::Light*> all;
    world.Find("Venue")->GetAllInChildren(all, true);
    int live = 0;
    for (const engine::Light* l : all) live += l->isActiveAndEnabled();
    return live;
  }
};

TEST_F(ArViewScene, TheCameraPictureTakesTheRoomsPlaceNotTheBoardsOrTheLights) {
  Load("DartsGame");
  app::ArView view;
  const int room = LiveUnder("Venue/Cabinet") + LiveUnder("Venue/Wall") + LiveUnder("Venue/Lights");
  const int surround = LiveUnder("Venue/BoardSurround");
  const int lights = LiveLights();
  ASSERT_GT(room, 0);
  ASSERT_GT(surround, 0);
  ASSERT_GT(lights, 0);

  view.Show(world, true);
  EXPECT_EQ(LiveUnder("Venue/Cabinet") + LiveUnder("Venue/Wall") + LiveUnder("Venue/Lights"), 0);
  EXPECT_EQ(LiveUnder("Venue/BoardSurround"), surround);
  EXPECT_EQ(LiveLights(), lights);

  view.Show(world, false);
  EXPECT_EQ(LiveUnder("Venue/Cabinet") + LiveUnder("Venue/Wall") + LiveUnder("Venue/Lights"), room);

  // A scene loaded while the picture shows brings its room, hidden at the next frame.
  view.Show(world, true);
  Load("DartsGame");
  EXPECT_GT(LiveUnder("Venue/Wall"), 0);
  view.Show(world, true);
  EXPECT_EQ(LiveUnder("Venue/Wall"), 0);
}

}  // namespace
