// The camera's picture behind the 3D view: mirrored, cut to cover the frame,
// under the scene's meshes; bytes that are no picture change nothing.
#include "desktop/CameraPicture.h"

#include "OffscreenFixture.h"

#include "desktop/SceneRenderer.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace {

// A 4:3 JPEG: the left half red, the right half blue, a green band along the top tenth.
std::vector<std::uint8_t> Picture() {
  const int w = 64, h = 48;
  std::vector<std::uint8_t> rgb(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(y * w + x) * 3];
      if (y < 4) {
        p[0] = 0, p[1] = 255, p[2] = 0;
      } else if (x < w / 2) {
        p[0] = 255, p[1] = 0, p[2] = 0;
      } else {
        p[0] = 0, p[1] = 0, p[2] = 255;
      }
    }
  std::vector<std::uint8_t> jpeg;
  stbi_write_jpg_to_func(
      [](void* out, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(out);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &jpeg, w, h, 3, rgb.data(), 95);
  return jpeg;
}

class CameraPictureTest : public OffscreenFixture {
protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (HasFatalFailure()) return;
    scene = std::make_unique<desktop::SceneRenderer>(*renderer, *text);
    engine::SceneObject& o = world.CreateObject("Camera");
    o.SetTag("MainCamera");
    o.transform().localPosition = {0, 0, -10};
    o.Add<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    picture.reset();
    scene.reset();
    OffscreenFixture::TearDown();
  }
  engine::WorldConfig config() {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }
  engine::ManualClock clock;
  engine::World world{config()};
  std::unique_ptr<desktop::SceneRenderer> scene;
  std::unique_ptr<desktop::CameraPicture> picture = std::make_unique<desktop::CameraPicture>();
};

TEST_F(CameraPictureTest, MirroredBehindTheSceneAndCutToCover) {
  ASSERT_TRUE(picture->update(Picture()));
  ASSERT_TRUE(picture->valid());
  // A white quad in the middle of the view: the scene is drawn over the picture.
  engine::SceneObject& q = world.CreateObject("Quad");
  auto& r = q.Add<engine::MeshRenderer>();
  r.SetMesh(engine::Mesh::Quad());
  auto m = std::make_shared<engine::Material>();
  m->color = {1, 1, 1, 1};
  r.SetMaterial(m);
  world.Step(0.016f);
  scene->setBackdrop(picture->backdrop(size));
  scene->render(world, size);
  const desktop::Image img = renderer->readPixels();
  // The picture's right, mirrored, a little dimmed.
  const int full = static_cast<int>(255 * desktop::CameraPicture::kShade);
  EXPECT_TRUE(near(at(img, 40, size.y / 3), glm::u8vec4(0, 0, full, 255), 40)) << at(img, 40, size.y / 3);
  EXPECT_TRUE(near(at(img, size.x - 40, size.y / 3), glm::u8vec4(full, 0, 0, 255), 40)) << at(img, size.x - 40, size.y / 3);
  EXPECT_TRUE(near(at(img, size.x / 2, size.y / 2), {255, 255, 255, 255}, 20)) << at(img, size.x / 2, size.y / 2);
  // 4:3 on 16:9: the top and bottom eighths are cut, and the green tenth with them.
  EXPECT_FALSE(near(at(img, 40, size.y - 2), {0, 255, 0, 255}, 80)) << at(img, 40, size.y - 2);
}

TEST_F(CameraPictureTest, BytesThatAreNoPictureChangeNothing) {
  EXPECT_FALSE(picture->update({}));
  const std::vector<std::uint8_t> junk(5000, 0xAB);
  EXPECT_FALSE(picture->update(junk));
  EXPECT_FALSE(picture->valid());
  ASSERT_TRUE(picture->update(Picture()));
  std::vector<std::uint8_t> cut = Picture();
  cut.resize(cut.size() / 3);  // a picture cut short decodes partly or not at all, but never crashes
  picture->update(cut);
  EXPECT_TRUE(picture->valid());
  EXPECT_EQ(picture->texture().size(), glm::ivec2(64, 48));
}

// The browser's camera hands pixels, top row first: the top of the picture is
// the top of the view, for the first picture and for the next of its size.
TEST_F(CameraPictureTest, PixelsFromThePageStandTheRightWayUpAndCanBeTakenAway) {
  const int w = 8, h = 6;
  const auto pixels = [w, h](glm::u8vec4 top, glm::u8vec4 bottom) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const glm::u8vec4 c = y < h / 2 ? top : bottom;
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    return rgba;
  };
  const int full = static_cast<int>(255 * desktop::CameraPicture::kShade);
  for (const auto& [top, bottom] : {std::pair{glm::u8vec4(0, 255, 0, 255), glm::u8vec4(255, 0, 0, 255)},
                                    std::pair{glm::u8vec4(0, 0, 255, 255), glm::u8vec4(0, 255, 0, 255)}}) {
    ASSERT_TRUE(picture->updateRgba(pixels(top, bottom).data(), w, h));
    world.Step(0.016f);
    scene->setBackdrop(picture->backdrop(size));
    scene->render(world, size);
    const desktop::Image img = renderer->readPixels();
    const glm::u8vec4 shadedTop(top.r * full / 255, top.g * full / 255, top.b * full / 255, 255);
    const glm::u8vec4 shadedBottom(bottom.r * full / 255, bottom.g * full / 255, bottom.b * full / 255, 255);
    // (at() counts y up from the bottom of the view.)
    EXPECT_TRUE(near(at(img, size.x / 2, size.y * 4 / 5), shadedTop, 40)) << at(img, size.x / 2, size.y * 4 / 5);
    EXPECT_TRUE(near(at(img, size.x / 2, size.y / 5), shadedBottom, 40)) << at(img, size.x / 2, size.y / 5);
  }
  EXPECT_FALSE(picture->updateRgba(nullptr, w, h));
  EXPECT_FALSE(picture->updateRgba(pixels({}, {}).data(), 0, h));
  EXPECT_FALSE(picture->updateRgba(pixels({}, {}).data(), w, desktop::CameraPicture::kMaxSide + 1));
  EXPECT_TRUE(picture->valid());
  picture->clear();
  EXPECT_FALSE(picture->valid());
}

}  // namespace
