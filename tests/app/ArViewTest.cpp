// The AR view on the game scene: with the camera picture behind it the
// venue's meshes are not drawn but its lights stay; without it the room is
// back, also after a scene load.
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

TEST_F(ArViewScene, TheCameraPictureTakesTheRoomsPlaceNotTheLights) {
  Load("DartsGame");
  app::ArView view;
  const int room = LiveUnder("Venue");
  const int board = LiveUnder("Dartboard");
  const int lights = LiveLights();
  ASSERT_GT(room, 20);
  ASSERT_GT(board, 0);
  ASSERT_GT(lights, 0);

  view.Show(world, true);
  EXPECT_EQ(LiveUnder("Venue"), 0);
  EXPECT_EQ(LiveUnder("Dartboard"), board);
  EXPECT_EQ(LiveLights(), lights);
  // Of the static meshes only the board's face is left (the renderer caches
  // nothing over the picture).
  for (const engine::MeshRenderer* r : engine::MeshRenderer::AllLive(world)) {
    if (!r->isStatic) continue;
    EXPECT_EQ(r->object().parent()->name(), "BoardFace") << r->object().name();
  }

  view.Show(world, false);
  EXPECT_EQ(LiveUnder("Venue"), room);

  // A scene loaded while the picture shows brings its room, hidden at the next frame.
  view.Show(world, true);
  Load("DartsGame");
  EXPECT_GT(LiveUnder("Venue/Wall"), 0);
  view.Show(world, true);
  EXPECT_EQ(LiveUnder("Venue/Wall"), 0);
}

}  // namespace
