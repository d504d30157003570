#include "desktop/SceneRenderer.h"

#include "OffscreenFixture.h"
#include "RenderTestScene.h"

#include "desktop/Frustum.h"
#include "desktop/Image.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Texture.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class SceneRendererTest : public OffscreenFixture {
protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (HasFatalFailure()) return;
    scene = std::make_unique<desktop::SceneRenderer>(*renderer, *text);
  }
  void TearDown() override {
    scene.reset();  // its uploads go before the context
    OffscreenFixture::TearDown();
  }
  engine::WorldConfig config() {
    engine::WorldConfig c;
    c.realClock = &clock;
    c.dataDir = DARTS_DATA_DIR;
    return c;
  }
  desktop::Image frame() {
    scene->render(world, size);
    return renderer->readPixels();
  }
  // A camera at (0, 0, -10) looking along +z, tagged as the main camera.
  engine::Camera& addCamera() {
    engine::SceneObject& o = world.CreateObject("Camera");
    o.SetTag("MainCamera");
    o.transform().localPosition = {0, 0, -10};
    engine::Camera& c = o.Add<engine::Camera>();
    c.backgroundColor = {0, 0, 0, 1};
    return c;
  }
  engine::MeshRenderer& addQuad(const char* name, glm::vec3 at, engine::Color colour) {
    engine::SceneObject& o = world.CreateObject(name);
    o.transform().localPosition = at;
    o.transform().localScale = glm::vec3(4.0f);
    auto& r = o.Add<engine::MeshRenderer>();
    r.SetMesh(engine::Mesh::Quad());
    auto m = std::make_shared<engine::Material>();
    m->color = colour;
    r.SetMaterial(m);
    return r;
  }

  engine::ManualClock clock;
  engine::World world{config()};
  std::unique_ptr<desktop::SceneRenderer> scene;
};

TEST_F(SceneRendererTest, DrawsEveryElementOfTheRenderTestScene) {
  ASSERT_TRUE(world.LoadScene("RenderTest").ok);
  for (int i = 0; i < rendertest::kFrames; ++i) world.Step(1.0f / 60.0f);
  const desktop::Image img = frame();
  rendertest::expectScene(img, world);
  EXPECT_TRUE(scene->stats().camera);
  EXPECT_EQ(scene->stats().meshes, 2);
  EXPECT_EQ(scene->stats().canvasItems, 5);
  EXPECT_EQ(scene->stats().render.particles, 80);
  if (::testing::Test::HasFailure()) {
    std::string error;
    img.savePng("scene_renderer_failure.png", error);
  }
}

// The whole pipeline: the darts executable renders the scene offscreen and
// writes the PNG that reviewers and CI look at.
TEST_F(SceneRendererTest, DartsOffscreenScreenshotShowsTheRenderTestScene) {
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("darts_rendertest_" + std::to_string(getpid()) + ".png");
  const std::string command = std::string(DARTS_EXE) + " --offscreen --scene RenderTest --frames " +
                              std::to_string(rendertest::kFrames) + " --screenshot " + png.string() + " --data " +
                              DARTS_DATA_DIR + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string error;
  const auto img = desktop::Image::load(png.string(), error);
  std::filesystem::remove(png);
  ASSERT_TRUE(img) << error;
  ASSERT_TRUE(world.LoadScene("RenderTest").ok);
  for (int i = 0; i < rendertest::kFrames; ++i) world.Step(1.0f / 60.0f);
  rendertest::expectScene(*img, world);
}

TEST_F(SceneRendererTest, DepthHidesFartherSurfacesAndBlendingGoesFarToNear) {
  addCamera();
  // Opaque: the near green quad is registered first, the far blue one after it.
  addQuad("NearOpaque", {-3, 0, 0}, {0, 1, 0, 1});
  addQuad("FarOpaque", {-3, 0, 5}, {0, 0, 1, 1});
  // Transparent: the near red one first again; drawn far to near it still lies on top.
  addQuad("NearGlass", {3, 0, 0}, {1, 0, 0, 0.5f});
  addQuad("FarGlass", {3, 0, 5}, {0, 0, 1, 0.5f});
  world.Step(0.016f);
  const desktop::Image img = frame();
  engine::Camera& cam = *engine::Camera::Main(world);
  const glm::u8vec4 opaque = at(img, glm::vec2(cam.WorldToScreenPoint({-3, 0, 0})));
  EXPECT_GT(opaque.g, 200) << opaque;
  EXPECT_LT(opaque.b, 60) << opaque;  // a faint white sheen of the light, not the blue behind
  const glm::u8vec4 glass = at(img, glm::vec2(cam.WorldToScreenPoint({3, 0, 0})));
  // Near over far: red * 0.5 + (blue * 0.5 over black) * 0.5.
  EXPECT_NEAR(glass.r, 128, 12) << glass;
  EXPECT_NEAR(glass.b, 64, 12) << glass;
  EXPECT_EQ(scene->stats().transparentMeshes, 2);
}

TEST_F(SceneRendererTest, AStaticRoomIsDrawnOnceAndCopiedWhileTheCameraStays) {
  engine::Camera& cam = addCamera();
  engine::MeshRenderer& wall = addQuad("Wall", {0, 0, 5}, {0, 0, 1, 1});  // far, blue, never changes
  wall.isStatic = true;
  wall.transform().localScale = glm::vec3(20.0f);
  engine::MeshRenderer& mover = addQuad("Mover", {-3, 0, 0}, {0, 1, 0, 1});
  world.Step(0.016f);
  const desktop::Image first = frame();
  EXPECT_FALSE(scene->stats().render.staticLayerCopied);  // a new pose: drawn straight into the frame
  world.Step(0.016f);
  frame();
  EXPECT_FALSE(scene->stats().render.staticLayerCopied);  // the pose stays: drawn into the cache
  mover.transform().localPosition = {3, 0, 0};               // what moves is drawn anew
  world.Step(0.016f);
  const desktop::Image second = frame();
  EXPECT_TRUE(scene->stats().render.staticLayerCopied);
  const glm::vec2 left = cam.WorldToScreenPoint({-3, 0, 0}), right = cam.WorldToScreenPoint({3, 0, 0});
  EXPECT_GT(at(first, left).g, 200);
  EXPECT_GT(at(second, right).g, 200);
  EXPECT_GT(at(second, left).b, 150) << "the wall shows where the mover was: " << at(second, left);
  EXPECT_LT(at(second, left).g, 60);

  // A camera on the move: every frame draws the room straight into the frame, and it shows.
  for (float x : {0.5f, 1.0f, 1.5f}) {
    cam.transform().localPosition = {x, 0, -10};
    world.Step(0.016f);
    const desktop::Image moving = frame();
    EXPECT_FALSE(scene->stats().render.staticLayerCopied);
    const glm::vec2 wallOnly = cam.WorldToScreenPoint({-2, 0, 5});
    EXPECT_GT(at(moving, wallOnly).b, 150) << at(moving, wallOnly);
  }

  // Over a camera's picture (new every frame) nothing is cached.
  desktop::Quad2D picture;
  picture.size = glm::vec2(size);
  scene->setBackdrop(picture);
  for (int i = 0; i < 3; ++i) {
    world.Step(0.016f);
    frame();
    EXPECT_FALSE(scene->stats().render.staticLayerCopied);
  }
}

// The offscreen buffer keeps the last frame, so a frame over a cached room
// restores only where the last one drew (a cube turning, a burst of
// particles, canvas pictures and texts). Frame for frame that must look as
// the room copied whole does; with multisampling (the frame in a buffer of
// our own, which keeps every frame) as the room drawn straight in does.
TEST_F(SceneRendererTest, RepairingTheLastFrameLooksAsCopyingTheWholeRoom) {
  const auto play = [&](desktop::Renderer& r, desktop::SceneRenderer& s, int age, std::vector<desktop::Image>& frames) {
    int repaired = 0;
    EXPECT_TRUE(world.LoadScene("RenderTest").ok);
    engine::MeshRenderer& wall = addQuad("Wall", {0, 0, 30}, {0.8f, 0.5f, 0.2f, 1});
    wall.isStatic = true;
    wall.transform().localScale = glm::vec3(80.0f);
    for (int i = 0; i < 40; ++i) {
      world.Step(1.0f / 60.0f);
      r.setBackBufferAge(age);
      s.render(world, size);
      frames.push_back(r.readPixels());
      repaired += s.stats().render.staticLayerRepaired ? 1 : 0;
    }
    return repaired;
  };
  const auto expectSame = [](const std::vector<desktop::Image>& a, const std::vector<desktop::Image>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].rgba, b[i].rgba) << "frame " << i;
  };
  std::vector<desktop::Image> repaired, whole;
  EXPECT_GE(play(*renderer, *scene, 1, repaired), 35);  // all but the first frames, which fill the cache
  EXPECT_EQ(play(*renderer, *scene, 0, whole), 0);
  expectSame(repaired, whole);

  std::string error;
  auto msaa = desktop::Renderer::create(error, 4);
  ASSERT_TRUE(msaa) << error;
  if (msaa->msaaSamples() == 0) GTEST_SKIP() << "no multisampling here";
  std::vector<desktop::Image> msaaRepaired, msaaStraight;
  {
    desktop::SceneRenderer s(*msaa, *text);
    EXPECT_GE(play(*msaa, s, 0, msaaRepaired), 35);  // the window's age does not matter to our own buffer
  }
  desktop::SceneRenderer s(*msaa, *text);
  msaa->enableStaticLayers(false);
  EXPECT_EQ(play(*msaa, s, 1, msaaStraight), 0);
  expectSame(msaaRepaired, msaaStraight);
}

// A dart's shadow moves over the cached board: drawn again over the cache
// while it moves, into the cache once it rests; every frame as the board
// drawn straight in shows it.
TEST_F(SceneRendererTest, AMovingShadowOnTheCachedRoomLooksAsDrawnStraightIn) {
  const auto play = [&](bool layers, std::vector<desktop::Image>& frames) {
    int copied = 0;
    EXPECT_TRUE(world.LoadScene("Empty").ok);
    addCamera();
    engine::SceneObject& lamp = world.CreateObject("Lamp");
    lamp.transform().localPosition = {0, 0, -6};
    auto& light = lamp.Add<engine::Light>();
    light.type = engine::LightType::Spot;
    light.spotAngle = 60.0f;
    light.range = 30.0f;
    light.intensity = 2.0f;
    light.shadows = true;
    engine::MeshRenderer& board = addQuad("Board", {0, 0, 5}, {0.9f, 0.9f, 0.9f, 1});
    board.isStatic = true;
    board.transform().localScale = glm::vec3(12.0f);
    engine::MeshRenderer& dart = addQuad("Dart", {-2, 0, 2}, {0.2f, 0.4f, 1.0f, 1});
    dart.castShadows = true;
    dart.transform().localScale = glm::vec3(1.5f);
    renderer->enableStaticLayers(layers);
    for (int i = 0; i < 36; ++i) {
      // In flight, at rest, in flight again, at rest.
      const bool moving = i < 8 || (i >= 18 && i < 26);
      if (moving) dart.transform().localPosition += glm::vec3(0.25f, 0.05f, 0.1f);
      world.Step(1.0f / 60.0f);
      renderer->setBackBufferAge(1);
      scene->render(world, size);
      frames.push_back(renderer->readPixels());
      copied += scene->stats().render.staticLayerCopied ? 1 : 0;
    }
    return copied;
  };
  std::vector<desktop::Image> cached, straight;
  EXPECT_GE(play(true, cached), 30);
  EXPECT_EQ(play(false, straight), 0);
  ASSERT_EQ(cached.size(), straight.size());
  for (std::size_t i = 0; i < cached.size(); ++i) ASSERT_EQ(cached[i].rgba, straight[i].rgba) << "frame " << i;
}

// A sphere is left out only when it lies wholly beyond one plane of the view.
TEST(Frustum, ExcludesOnlySpheresWhollyOutsideTheView) {
  // At the origin looking along -z (OpenGL's view), 90 degrees, 1:1, 0.1..100.
  const desktop::Frustum f = desktop::Frustum::FromViewProjection(glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f));
  struct Case { glm::vec3 centre; float radius; bool excluded; };
  const Case cases[] = {
      {{0, 0, -10}, 1, false},    // straight ahead
      {{0, 0, 10}, 1, true},      // behind
      {{0, 0, 0.5f}, 1, false},   // around the eye: it reaches the near plane
      {{12, 0, -10}, 1, true},    // beyond the right edge (x = -z there)
      {{10.5f, 0, -10}, 1, false},// straddling it
      {{0, -12, -10}, 1, true},   // below
      {{0, 0, -102}, 1, true},    // beyond the far plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.excludes(c.centre, c.radius), c.excluded) << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
}

TEST_F(SceneRendererTest, MeshesOutsideTheViewAreNotDrawn) {
  addCamera();
  addQuad("Seen", {0, 0, 0}, {0, 1, 0, 1});
  addQuad("Behind", {0, 0, -20}, {1, 0, 0, 1});  // behind the camera at z = -10
  addQuad("Aside", {60, 0, 0}, {1, 0, 0, 1});
  world.Step(0.016f);
  const desktop::Image img = frame();
  EXPECT_EQ(scene->stats().meshes, 1);
  EXPECT_EQ(scene->stats().culled, 2);
  EXPECT_GT(at(img, 640, 360).g, 200);
}

TEST_F(SceneRendererTest, WithoutACameraTheCanvasStillDrawsOnBlack) {
  engine::SceneObject& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.Add<engine::Canvas>();
  canvas.scaleWithScreenSize = false;
  engine::SceneObject& imageObject = world.CreateObject("Panel", &canvasObject);
  auto& image = imageObject.Add<engine::Image>();
  image.color = {1, 0, 1, 0.5f};  // half-transparent magenta over black
  image.sizeDelta = {100, 100};
  world.Step(0.016f);
  const desktop::Image img = frame();
  EXPECT_FALSE(scene->stats().camera);
  EXPECT_PRED3(near, at(img, 640, 360), (glm::u8vec4{128, 0, 128, 255}), 3) << at(img, 640, 360);
  EXPECT_PRED3(near, at(img, 100, 100), (glm::u8vec4{0, 0, 0, 255}), 0);
}

TEST_F(SceneRendererTest, UploadsLiveAsLongAsTheEngineHoldsTheirResource) {
  addCamera();
  engine::MeshRenderer& a = addQuad("A", {-3, 0, 0}, {1, 1, 1, 1});
  addQuad("B", {3, 0, 0}, {1, 1, 1, 1});
  world.Step(0.016f);
  frame();
  EXPECT_EQ(scene->cachedMeshes(), 2u);
  frame();  // drawn again from the cache
  EXPECT_EQ(scene->cachedMeshes(), 2u);
  world.Destroy(a.object());
  world.Step(0.016f);
  scene->forgetUnused();
  EXPECT_EQ(scene->cachedMeshes(), 1u);
}

// A picture wider than the GPU's largest texture is left out with one line
// (the quad keeps its colour) rather than uploaded as nothing each frame.
TEST_F(SceneRendererTest, APictureTooLargeForTheGpuIsLeftOutAndSaidOnce) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  ASSERT_GT(max, 0);
  addCamera();
  engine::MeshRenderer& quad = addQuad("Wide", {0, 0, 0}, {1, 0, 0, 1});
  auto material = std::make_shared<engine::Material>(*quad.material());
  const int width = max + 1;
  material->mainTexture = engine::Texture::Create(
      "Wide", width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4u, 255));
  quad.SetMaterial(material);
  world.Step(0.016f);
  engine::LogCapture log;
  frame();
  const desktop::Image img = frame();
  EXPECT_EQ(log.Count("SceneRenderer: the picture \"Wide\" is " + std::to_string(width) +
                      "x1 pixels; this renderer draws at most " + std::to_string(max) + " a side, so it is left out"),
            1);
  const glm::u8vec4 centre = img.pixel(img.width / 2, img.height / 2);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 50);
}

}  // namespace
