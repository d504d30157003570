#include "OffscreenFixture.h"

#include "desktop/GpuMesh.h"
#include "desktop/MeshData.h"
#include "desktop/SmokeScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

using desktop::FillMode;
using desktop::Image;
using desktop::MeshMaterial;
using desktop::Quad2D;
using desktop::SmokeScene;

namespace {

using RendererTest = OffscreenFixture;

// A point on a circle around c: angle in turns from 12 o'clock, clockwise.
glm::vec2 clockPoint(glm::vec2 c, float radius, float turns) {
  const float a = turns * 2.0f * std::numbers::pi_v<float>;
  return c + radius * glm::vec2(std::sin(a), std::cos(a));
}

}  // namespace

TEST_F(RendererTest, SmokeSceneDrawsEveryPrimitiveWhereExpected) {
  std::string error;
  auto scene = SmokeScene::create(error);
  ASSERT_TRUE(scene) << error;
  scene->draw(*renderer, *text, size);
  const Image img = renderer->readPixels();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  const glm::u8vec4 clear = u8(SmokeScene::kClear);
  EXPECT_TRUE(near(at(img, 5, 5), clear)) << at(img, 5, 5);

  // The textured quad keeps the image the right way up: red and green on top.
  const glm::vec2 q = SmokeScene::kQuad.position;
  EXPECT_EQ(at(img, q + glm::vec2(50, 150)), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(at(img, q + glm::vec2(150, 150)), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(at(img, q + glm::vec2(50, 50)), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(at(img, q + glm::vec2(150, 50)), glm::u8vec4(255, 255, 255, 255));

  // The ring is drawn from 12 o'clock clockwise up to 0.6 of a turn.
  const glm::vec2 c = SmokeScene::kRing.position + SmokeScene::kRing.size * 0.5f;
  const float r = 0.78f * SmokeScene::kRing.size.x * 0.5f;  // middle of the ring's width
  for (float turns : {0.02f, 0.25f, 0.5f, 0.58f}) {
    EXPECT_TRUE(near(at(img, clockPoint(c, r, turns)), {255, 217, 26, 255}, 20)) << turns;
  }
  for (float turns : {0.62f, 0.75f, 0.98f}) {
    EXPECT_TRUE(near(at(img, clockPoint(c, r, turns)), clear)) << turns;
  }
  EXPECT_TRUE(near(at(img, c), clear));  // the hole

  // The bar is bright up to 70 % of its width.
  const auto& bar = SmokeScene::kBar;
  EXPECT_TRUE(near(at(img, bar.position + glm::vec2(bar.size.x * 0.65f, 12)), {51, 230, 77, 255}));
  EXPECT_TRUE(near(at(img, bar.position + glm::vec2(bar.size.x * 0.75f, 12)), {26, 77, 26, 255}));

  // The lit cube is orange-ish and darker than its colour on the faces turned from the light.
  const glm::u8vec4 cube = at(img, scene->toPixel(SmokeScene::kCubePosition, size));
  EXPECT_GT(cube.r, cube.b + 40) << cube;
  EXPECT_LT(cube.r, 255) << cube;

  // The centre particle adds cyan over the background.
  const glm::u8vec4 p = at(img, scene->toPixel(SmokeScene::kParticleCentre, size));
  EXPECT_GT(p.b, 200) << p;
  EXPECT_GT(p.g, 150) << p;
  EXPECT_LT(p.r, 150) << p;
}

TEST_F(RendererTest, RadialFillShowsATurnFractionClockwiseFromTheTop) {
  const glm::vec2 centre(640, 360);
  const float fills[] = {0.0f, 0.12f, 0.3f, 0.58f, 0.8f, 1.0f};  // off the sampled turns
  for (float fill : fills) {
    renderer->beginFrame(size, {0, 0, 0, 1});
    Quad2D q;
    q.position = centre - glm::vec2(100);
    q.size = glm::vec2(200);
    q.fill = FillMode::Radial360;
    q.fillAmount = fill;
    renderer->drawQuad(q);
    const Image img = renderer->readPixels();
    for (float turns = 0.05f; turns < 1.0f; turns += 0.1f) {
      const bool drawn = turns < fill;
      const glm::u8vec4 px = at(img, clockPoint(centre, 60, turns));
      EXPECT_EQ(px.r, drawn ? 255 : 0) << "fill " << fill << " at " << turns << " turns";
    }
  }
}

TEST_F(RendererTest, LinearFillsAndAlphaBlending) {
  renderer->beginFrame(size, {0, 0, 0, 1});
  Quad2D q;
  q.size = {100, 100};
  q.position = {100, 100};
  q.fill = FillMode::Horizontal;
  q.fillAmount = 0.3f;
  renderer->drawQuad(q);
  q.position = {300, 100};
  q.fill = FillMode::Vertical;
  renderer->drawQuad(q);
  q.position = {500, 100};
  q.fill = FillMode::None;
  q.colour = {1, 1, 1, 0.5f};
  renderer->drawQuad(q);
  q.position = {700, 100};
  q.rotation = std::numbers::pi_v<float> / 4;  // a diamond: its corners are empty
  q.colour = {1, 1, 1, 1};
  renderer->drawQuad(q);
  const Image img = renderer->readPixels();
  EXPECT_EQ(at(img, 120, 150).r, 255);
  EXPECT_EQ(at(img, 140, 150).r, 0);
  EXPECT_EQ(at(img, 350, 120).r, 255);
  EXPECT_EQ(at(img, 350, 140).r, 0);
  EXPECT_NEAR(at(img, 550, 150).r, 128, 2);
  EXPECT_EQ(at(img, 750, 150).r, 255);
  EXPECT_EQ(at(img, 703, 103).r, 0);
  EXPECT_EQ(at(img, 750, 197).r, 255);  // the top point of the diamond reaches beyond the square
}

TEST_F(RendererTest, TextureOffsetScrollsTheTexture) {
  // Left half red, right half green; a full-frame unlit quad shows it.
  Image two(2, 1);
  two.setPixel(0, 0, {255, 0, 0, 255});
  two.setPixel(1, 0, {0, 255, 0, 255});
  const auto tex = desktop::Texture::fromImage(two, {true, false, false});
  const auto mesh = desktop::GpuMesh::upload(desktop::MeshData::quad(2, 2));
  MeshMaterial m;
  m.texture = &tex;
  m.lit = false;
  for (float offset : {0.0f, 0.5f, 1.0f, -0.5f}) {
    renderer->beginFrame(size);
    renderer->setCamera(glm::mat4(1), glm::mat4(1));
    m.textureOffset = {offset, 0};
    renderer->drawMesh(mesh, glm::mat4(1), m);
    const Image img = renderer->readPixels();
    const bool swapped = std::fmod(std::abs(offset), 1.0f) == 0.5f;
    EXPECT_EQ(at(img, 100, 360), swapped ? glm::u8vec4(0, 255, 0, 255) : glm::u8vec4(255, 0, 0, 255)) << offset;
    EXPECT_EQ(at(img, 1180, 360), swapped ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255)) << offset;
  }
}

TEST_F(RendererTest, DepthTestKeepsTheNearerMeshInEitherOrder) {
  const auto mesh = desktop::GpuMesh::upload(desktop::MeshData::quad(2, 2));
  MeshMaterial near, far;
  near.lit = far.lit = false;
  near.colour = {1, 0, 0, 1};
  far.colour = {0, 0, 1, 1};
  const glm::mat4 nearModel = glm::translate(glm::mat4(1), {0, 0, -0.5f});
  const glm::mat4 farModel = glm::translate(glm::mat4(1), {0, 0, 0.5f});
  for (bool nearFirst : {true, false}) {
    renderer->beginFrame(size);
    renderer->setCamera(glm::mat4(1), glm::mat4(1));
    if (nearFirst) renderer->drawMesh(mesh, nearModel, near);
    renderer->drawMesh(mesh, farModel, far);
    if (!nearFirst) renderer->drawMesh(mesh, nearModel, near);
    EXPECT_EQ(at(renderer->readPixels(), 640, 360), glm::u8vec4(255, 0, 0, 255)) << nearFirst;
  }
}

TEST_F(RendererTest, DirectionalLightPlusAmbientInEitherHandedness) {
  // A quad at the origin seen from a camera 3 units away: along +z through a
  // right-handed camera, or from -z through a left-handed one (the engine's).
  const auto mesh = desktop::GpuMesh::upload(desktop::MeshData::quad(2, 2));  // normal +z
  MeshMaterial m;
  m.colour = {0.5f, 0.5f, 0.5f, 1};  // sRGB: 0.25 in linear light
  m.smoothness = 0.0f;                // the broadest, faintest highlight (exponent 2)
  const float aspect = float(size.x) / float(size.y);
  const glm::mat4 rhView = glm::lookAtRH(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 rhProjection = glm::perspectiveRH_NO(glm::radians(60.0f), aspect, 0.3f, 100.0f);
  const glm::mat4 lhView = glm::lookAtLH(glm::vec3(0, 0, -3), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 lhProjection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 100.0f);
  const struct {
    bool leftHanded;
    glm::vec3 direction;  // the way the light travels
    float nl;             // cosine between the face and the light
    float nh;             // cosine between the face and the half-way vector of light and view
  } cases[] = {
      {false, {0, 0, -1}, 1.0f, 1.0f},         // straight at the face we see
      {false, {0, 0, 1}, 0.0f, 0.0f},          // onto the far side: ambient only
      {false, {0, -1, 0}, 0.0f, 0.0f},         // grazing
      {false, {0, -1, -1}, 0.7071f, 0.9239f},  // 45 degrees
      {true, {0, 0, 1}, 1.0f, 1.0f},           // the camera sees the quad's back, lit from its side
      {true, {0, 0, -1}, 0.0f, 0.0f},
  };
  // Linear light: albedo 0.25 times (ambient 0.25 + the light), a plastic
  // highlight (4 % reflectance, normalised exponent 2); below the tone
  // curve's shoulder; back to sRGB.
  const auto expected = [](float nl, float nh) {
    const float linear = 0.25f * (0.25f + nl) + 0.04f * (10.0f / 25.0f) * nh * nh * nl;
    return std::sqrt(linear) * 255.0f;
  };
  for (const auto& c : cases) {
    renderer->beginFrame(size);
    renderer->setCamera(c.leftHanded ? lhView : rhView, c.leftHanded ? lhProjection : rhProjection);
    renderer->setLighting({c.direction, glm::vec3(1), 1.0f, glm::vec3(0.25f)});
    renderer->drawMesh(mesh, glm::mat4(1), m);
    EXPECT_NEAR(at(renderer->readPixels(), 640, 360).g, expected(c.nl, c.nh), 2.0f)
        << c.leftHanded << " " << c.direction.y << " " << c.direction.z;
  }
}

TEST_F(RendererTest, FrameReadsBackToAPngAndLoadsAgain) {
  renderer->beginFrame(size, {0.2f, 0.4f, 0.6f, 1});
  Quad2D q;
  q.position = {0, 0};
  q.size = {10, 10};
  q.colour = {1, 0, 0, 1};
  renderer->drawQuad(q);
  const Image img = renderer->readPixels();
  EXPECT_EQ(img.pixel(0, 719), glm::u8vec4(255, 0, 0, 255));  // bottom-left corner, top-row-first image

  const auto path = (std::filesystem::temp_directory_path() / ("desktop_readback_" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(img.savePng(path, error)) << error;
  const auto back = Image::load(path, error);
  std::filesystem::remove(path);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->rgba, img.rgba);

  EXPECT_FALSE(Image::load("/no/such/picture.png", error));
  EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos);
  EXPECT_FALSE(img.savePng("/no/such/folder/x.png", error));
}

TEST(ImageLoad, BrokenAndHugePicturesAreAMessage) {
  const std::filesystem::path data = std::filesystem::path(__FILE__).parent_path().parent_path() / "engine" / "data";
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"NoReason.png", "NoReason.png\": corrupt data"},  // the decoder gives no reason of its own
      {"ChunkTooLong.png", "ChunkTooLong.png\": chunk 2 claims 3254853478 bytes; the file holds 98 more"},
      {"Huge.png", "it is 16000x16000 pixels, more than the 8192 a side a picture may have"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Image::load((data / "Textures" / c.file).string(), error)) << c.file;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(RendererTest, InvalidMeshUploadsAsNothingToDraw) {
  desktop::MeshData bad = desktop::MeshData::quad();
  bad.indices[0] = 42;
  std::string error;
  const auto mesh = desktop::GpuMesh::upload(bad, &error);
  EXPECT_TRUE(mesh.empty());
  EXPECT_FALSE(error.empty());
  renderer->beginFrame(size);
  renderer->drawMesh(mesh, glm::mat4(1), {});  // harmless
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RendererTest, SpotAndPointLightsReachTheirConeAndRangeAndACasterShadowsTheSpot) {
  // A grey quad at the origin seen from 3 units along +z; no light but the local ones.
  const auto quad = desktop::GpuMesh::upload(desktop::MeshData::quad(2, 2));
  const auto blocker = desktop::GpuMesh::upload(desktop::MeshData::quad(0.3f, 0.3f));
  MeshMaterial m;
  m.colour = {0.8f, 0.8f, 0.8f, 1};
  m.smoothness = 0.0f;
  const float aspect = float(size.x) / float(size.y);
  const glm::mat4 view = glm::lookAtRH(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveRH_NO(glm::radians(60.0f), aspect, 0.3f, 100.0f);
  const float pixelsPerUnit = 360.0f / (3.0f * std::tan(glm::radians(30.0f)));
  const auto pixel = [&](float x, float y) { return glm::vec2(640 + x * pixelsPerUnit, 360 + y * pixelsPerUnit); };

  desktop::Lighting dark;
  dark.colour = glm::vec3(0);
  dark.ambient = glm::vec3(0);
  desktop::LocalLight spot;
  spot.position = {0, 0, 2};
  spot.direction = {0, 0, -1};
  spot.range = 10;
  spot.colour = glm::vec3(4.0f);       // 1 at the quad, 2 units away
  spot.cosOuter = std::cos(glm::radians(20.0f));
  spot.cosInner = std::cos(glm::radians(16.0f));

  const struct {
    const char* what;
    bool spot;
    float range;
    bool shadow;
    glm::vec2 lit, unlit;  // world x, y on the quad
  } cases[] = {
      {"spot: inside the cone, outside it", true, 10, false, {0.3f, 0}, {0.9f, 0}},
      {"point: within range, beyond it", false, 2.4f, false, {0.3f, 0}, {0.95f, 0.95f}},
      {"spot with a caster: lit beside the shadow, dark in it", true, 10, true, {0.45f, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    desktop::Lighting l = dark;
    l.locals[0] = spot;
    l.locals[0].range = c.range;
    if (!c.spot) l.locals[0].cosOuter = l.locals[0].cosInner = -1.0f;
    l.localCount = 1;
    l.shadowLight = c.shadow ? 0 : -1;
    renderer->beginFrame(size);
    renderer->setCamera(view, projection);
    renderer->setLighting(l);
    if (c.shadow) {
      const glm::mat4 lightView = glm::lookAtRH(spot.position, glm::vec3(0), glm::vec3(0, 1, 0));
      renderer->beginShadows(glm::perspectiveRH_NO(glm::radians(40.0f), 1.0f, 0.1f, 10.0f) * lightView);
      renderer->drawShadowCaster(blocker, glm::translate(glm::mat4(1), {0, 0, 1}));  // half-way to the light
      renderer->endShadows();
    }
    renderer->drawMesh(quad, glm::mat4(1), m);
    const Image img = renderer->readPixels();
    EXPECT_GT(at(img, pixel(c.lit.x, c.lit.y)).g, 60) << c.what;
    EXPECT_LT(at(img, pixel(c.unlit.x, c.unlit.y)).g, 20) << c.what;
  }
}

TEST_F(RendererTest, MultisamplingSoftensTheEdgesOfAMesh) {
  // A tilted white quad on black: without samples an edge pixel is all or
  // nothing; with four some are in between.
  const auto quad = desktop::GpuMesh::upload(desktop::MeshData::quad(1, 1));
  MeshMaterial m;
  m.lit = false;
  const glm::mat4 model = glm::rotate(glm::mat4(1), 0.3f, glm::vec3(0, 0, 1));
  const glm::mat4 projection = glm::ortho(-1.78f, 1.78f, -1.0f, 1.0f, -1.0f, 1.0f);
  for (int samples : {0, 4}) {
    std::string error;
    auto r = desktop::Renderer::create(error, samples);
    ASSERT_TRUE(r) << error;
    r->beginFrame(size);
    r->setCamera(glm::mat4(1), projection);
    r->drawMesh(quad, model, m);
    r->endFrame();
    const Image img = r->readPixels();
    int between = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
      if (img.rgba[i] > 20 && img.rgba[i] < 235) ++between;
    if (samples == 0) {
      EXPECT_EQ(between, 0);
    } else if (r->msaaSamples() > 0) {
      EXPECT_GT(between, 200) << "edge pixels of a multisampled frame";
    }
  }
}
