// Cameras: screen, viewport and world conversions, rays through screen
// points, and which camera is the scene's main one.
#include <gtest/gtest.h>

#include "engine/AudioListener.h"
#include "engine/Camera.h"
#include "support/WorldFixture.h"

namespace {

using engine::Camera;
using engine::vec3;

constexpr float kEps = 1e-3f;  // pixels / world units

void ExpectNear(vec3 a, vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public test::WorldFixture {
 protected:
  Camera& MakeCamera(const char* name, vec3 position, vec3 euler, const char* tag = "MainCamera") {
    engine::SceneObject& o = world.CreateObject(name);
    o.SetTag(tag);
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(euler);
    return o.Add<Camera>();
  }
};

TEST_F(CameraTest, ScreenPointToRayAndBackRoundTrips) {
  // A tilted camera under a moved, turned parent: the conversions must use world values.
  engine::SceneObject& rig = world.CreateObject("Rig");
  rig.transform().localPosition = {1.0f, 0.5f, -2.0f};
  rig.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  Camera& cam = MakeCamera("Cam", {0.2f, 1.0f, -1.0f}, {12.0f, -20.0f, 5.0f});
  cam.object().SetParent(&rig);
  cam.fieldOfView = 50.0f;
  const engine::vec2 points[] = {{640, 360}, {0, 0}, {1280, 720}, {1, 719}, {913.5f, 120.25f}};
  for (engine::vec2 p : points) {
    const engine::Ray ray = cam.ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (float d : {0.5f, 3.0f, 40.0f}) {
      const vec3 back = cam.WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(back.x, p.x, kEps) << p.x << "," << p.y << " at " << d;
      EXPECT_NEAR(back.y, p.y, kEps) << p.x << "," << p.y << " at " << d;
    }
    // A screen point at depth z and back gives the same point and depth.
    const vec3 onLine = cam.ScreenToWorldPoint({p, 3.0f});
    ExpectNear(cam.WorldToScreenPoint(onLine), {p, 3.0f}, kEps, "screen to world and back");
    // The world point lies on the ray.
    const float along = glm::dot(onLine - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), onLine, 1e-4f, "point on the ray");
  }
}

TEST_F(CameraTest, ProjectsKnownPointsOfAnUprightCamera) {
  Camera& cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});  // fov 60, 1280x720
  const float t = std::tan(glm::radians(30.0f));
  const float aspect = 1280.0f / 720.0f;
  struct Case {
    vec3 world;
    vec3 screen;
  } cases[] = {
      {{0, 0, 5}, {640, 360, 5}},            // straight ahead: the centre
      {{0, t * 2, 2}, {640, 720, 2}},        // top edge
      {{-t * aspect * 4, 0, 4}, {0, 360, 4}},  // left edge
      {{t * aspect, -t, 1}, {1280, 0, 1}},   // bottom-right corner
  };
  for (const Case& c : cases) ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, kEps, "projection");
  // The ray through the centre starts on the near plane and looks forward.
  const engine::Ray centre = cam.ScreenPointToRay(engine::vec2(640, 360));
  ExpectNear(centre.origin, {0, 0, 0.3f}, 1e-5f, "origin on the near plane");
  ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "forward");
  // Viewport and screen scale by the screen size, which follows the app's.
  ExpectNear(cam.ViewportToScreenPoint({0.5f, 0.75f, 0}), {640, 540, 0}, kEps, "viewport to screen");
  world.SetScreenSize(800, 600);
  ExpectNear(cam.ScreenToViewportPoint({200, 150, 7}), {0.25f, 0.25f, 7}, 1e-6f, "screen to viewport");
  EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
  // A viewport point 3 units in front of a turned camera.
  cam.transform().SetLocalEulerAngles({0, 90, 0});  // looks along +x
  ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 3}), {3, 0, 0}, 1e-5f, "viewport to world");
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
  Camera& cam = MakeCamera("Cam", {0.5f, 1, -3}, {10, 15, 0});
  const vec3 p{0.3f, 0.8f, 1.5f};
  const engine::vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * engine::vec4(p, 1);
  const vec3 ndc = vec3(clip) / clip.w;
  const vec3 viewport = cam.WorldToViewportPoint(p);
  EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-5f);
  EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(CameraTest, MainCameraIsTheLiveOneTaggedMain) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera& untagged = MakeCamera("Side", {}, {}, "Untagged");
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera& start = MakeCamera("StartCam", {}, {});
  Camera& game = MakeCamera("GameCam", {}, {});
  EXPECT_EQ(Camera::Main(world), &start);  // the first that became live
  start.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), &game);
  game.object().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  start.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), &start);
  world.Destroy(start.object());
  EXPECT_EQ(Camera::Main(world), nullptr);
  EXPECT_EQ(Camera::AllLive(world).size(), 1u);
  EXPECT_EQ(Camera::AllLive(world)[0], &untagged);
}

TEST_F(CameraTest, ListenerGoesWithItsCamera) {
  Camera& a = MakeCamera("A", {}, {});
  auto& la = a.object().Add<engine::AudioListener>();
  Camera& b = MakeCamera("B", {}, {});
  auto& lb = b.object().Add<engine::AudioListener>();
  // Switching cameras the way the match flow does: all off, then one on.
  for (auto* c : {&a, &b}) {
    c->SetEnabled(false);
    c->object().Get<engine::AudioListener>()->SetEnabled(false);
  }
  EXPECT_EQ(engine::AudioListener::Active(world), nullptr);
  b.SetEnabled(true);
  lb.SetEnabled(true);
  EXPECT_EQ(engine::AudioListener::Active(world), &lb);
  EXPECT_EQ(Camera::Main(world), &b);
  EXPECT_FALSE(la.isActiveAndEnabled());
}

TEST_F(CameraTest, SceneFileSetsTheLens) {
  const auto result = world.LoadSceneText(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "behaviours": [
      {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50, "depth": 2,
       "backgroundColor": "#000000"},
      {"type": "AudioListener"}]}]})",
                                          "cams.json");
  ASSERT_TRUE(result.ok) << result.error;
  Camera* cam = Camera::Main(world);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50.0f);
  EXPECT_EQ(cam->backgroundColor, engine::Color::Black());
  EXPECT_NE(engine::AudioListener::Active(world), nullptr);
}

}  // namespace
