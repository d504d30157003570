// Colliders and ray casts: nearest hit on one layer within a distance, and
// exact hits on the thin ring sectors a dartboard is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "support/WorldFixture.h"

namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::vec3;

class PhysicsTest : public test::WorldFixture {
 protected:
  engine::SceneObject& Object(const char* name, vec3 position, const char* layer = "Default") {
    engine::SceneObject& o = world.CreateObject(name);
    o.transform().localPosition = position;
    o.SetLayer(world.LayerIndex(layer));
    return o;
  }
  // A board field: a ring sector child of the board, on the "Board" layer.
  engine::SceneObject& Field(engine::SceneObject& board, const char* name, float r0, float r1, float a0, float a1) {
    engine::SceneObject& o = world.CreateObject(name, &board);
    o.SetLayer(world.LayerIndex("Board"));
    o.Add<MeshCollider>().SetMesh(engine::Mesh::RingSector(r0, r1, a0, a1, 4));
    return o;
  }
  bool Cast(vec3 origin, vec3 direction, float maxDistance, const char* layer, RaycastHit& hit) {
    return Physics::Raycast(world, engine::Ray{origin, glm::normalize(direction)}, maxDistance, layer, hit);
  }
};

vec3 Polar(float radius, float degrees) {
  const float a = glm::radians(degrees);
  return {radius * std::cos(a), radius * std::sin(a), 0.0f};
}

TEST_F(PhysicsTest, RayThroughScreenPointHitsTheRightOfTwoAdjacentSectorsAndMissesTheHole) {
  // The main camera 2 m in front of a board whose fields are 18-degree
  // sectors of a thin ring (a treble: 8 mm wide) around a hole.
  engine::SceneObject& camObj = Object("Cam", {0.05f, 0.1f, -2.0f});
  camObj.SetTag("MainCamera");
  camObj.transform().LookAt({0, 0, 0});
  engine::Camera& cam = camObj.Add<engine::Camera>();
  engine::SceneObject& board = Object("Board", {0, 0, 0});
  board.transform().SetLocalEulerAngles({0, 0, 9});  // fields turned 9 degrees: the boundary at 18 + 9 = 27
  engine::SceneObject& t20 = Field(board, "t_20", 0.099f, 0.107f, 0.0f, 18.0f);
  engine::SceneObject& t1 = Field(board, "t_1", 0.099f, 0.107f, 18.0f, 36.0f);

  struct Case {
    float radius, degrees;
    engine::SceneObject* expected;
  } cases[] = {
      {0.103f, 26.9f, &t20},   // just before the shared edge
      {0.103f, 27.1f, &t1},    // just after it
      {0.103f, 18.0f, &t20},   // middle of the first field
      {0.1005f, 36.0f, &t1},   // 1.5 mm inside the inner edge, at a vertex angle
      {0.0985f, 36.0f, nullptr},  // 0.5 mm inside the hole
      {0.1075f, 18.0f, nullptr},  // 0.5 mm beyond the outer edge, at a vertex angle
      {0.03f, 20.0f, nullptr},    // the bull's hole: no field there
      {0.103f, 46.0f, nullptr},   // past the last field
  };
  for (const Case& c : cases) {
    const vec3 onBoard = Polar(c.radius, c.degrees);
    const vec3 screen = cam.WorldToScreenPoint(onBoard);
    const engine::Ray ray = engine::Camera::Main(world)->ScreenPointToRay(engine::vec2(screen));
    RaycastHit hit;
    const bool got = Physics::Raycast(world, ray, 10.0f, "Board", hit);
    const std::string what = std::to_string(c.radius) + " m at " + std::to_string(c.degrees) + " degrees";
    ASSERT_EQ(got, c.expected != nullptr) << what;
    if (!got) continue;
    EXPECT_EQ(hit.object(), c.expected) << what;
    EXPECT_NEAR(glm::length(hit.point - onBoard), 0.0f, 1e-5f) << what;
    EXPECT_NEAR(hit.distance, glm::length(hit.point - ray.origin), 1e-5f);
    EXPECT_LT(glm::dot(hit.normal, ray.direction), 0.0f) << "the normal faces the ray";
  }
}

TEST_F(PhysicsTest, NearestHitOnTheLayerWithinTheDistance) {
  auto& front = Object("Front", {0, 0, 2}, "Board");
  front.Add<BoxCollider>();
  auto& back = Object("Back", {0, 0, 5}, "Board");
  back.Add<SphereCollider>().radius = 1.0f;
  auto& other = Object("Other", {0, 0, 1});  // nearer, but on another layer
  other.Add<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 10, "Board", hit));
  EXPECT_EQ(hit.object(), &front);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

  std::vector<RaycastHit> all;
  ASSERT_EQ(Physics::RaycastAll(world, {{0, 0, 0}, {0, 0, 1}}, 10, world.LayerIndex("Board"), all), 2);
  EXPECT_EQ(all[0].object(), &front);
  EXPECT_EQ(all[1].object(), &back);
  EXPECT_NEAR(all[1].distance, 4.0f, 1e-5f);
  EXPECT_EQ(Physics::RaycastAll(world, {{0, 0, 0}, {0, 0, 1}}, 10, Physics::kAllLayers, all), 3);
  EXPECT_EQ(all[0].object(), &other);

  EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 1.4f, "Board", hit)) << "beyond the distance";
  EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 10, "Nowhere", hit)) << "a layer nobody uses";
  EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -1}, 10, "Board", hit)) << "behind the origin";
  EXPECT_FALSE(Cast({0, 0, 2}, {0, 0, 1}, 0.2f, "Board", hit)) << "starting inside a box";
  EXPECT_FALSE(Physics::Raycast(world, {{0, 0, 0}, {NAN, 0, 1}}, 10, "Board", hit)) << "a broken ray";
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit) {
  auto& a = Object("A", {0, 0, 2}, "Board");
  BoxCollider& box = a.Add<BoxCollider>();
  RaycastHit hit;
  const vec3 o{0, 0, 0}, d{0, 0, 1};
  ASSERT_TRUE(Cast(o, d, 10, "Board", hit));
  box.SetEnabled(false);
  EXPECT_FALSE(Cast(o, d, 10, "Board", hit));
  box.SetEnabled(true);
  a.SetActive(false);
  EXPECT_FALSE(Cast(o, d, 10, "Board", hit));
  a.SetActive(true);
  ASSERT_TRUE(Cast(o, d, 10, "Board", hit));
  world.Destroy(a);
  EXPECT_FALSE(Cast(o, d, 10, "Board", hit));
}

TEST_F(PhysicsTest, ShapesFollowTheirTransformScaleIncluded) {
  // A unit sphere under a parent scaled by 2 and turned: radius 0.5 becomes 1.
  auto& parent = Object("Parent", {0, 0, 4});
  parent.transform().localScale = vec3(2.0f);
  parent.transform().SetLocalEulerAngles({0, 45, 0});
  auto& child = world.CreateObject("Ball", &parent);
  child.transform().localPosition = {0, 1, 0};  // 2 m up in the world
  child.Add<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Cast({0, 2, 0}, {0, 0, 1}, 10, "Default", hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  // A flat box squashed along z, turned 90 degrees about y: its thin side now faces x.
  auto& wall = Object("Wall", {3, 0, 0});
  wall.transform().SetLocalEulerAngles({0, 90, 0});
  BoxCollider& box = wall.Add<BoxCollider>();
  box.size = {2.0f, 2.0f, 0.1f};
  ASSERT_TRUE(Cast({0, 0, 0}, {1, 0, 0}, 10, "Default", hit));
  EXPECT_NEAR(hit.distance, 2.95f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

  // A mesh collider scaled unevenly.
  auto& quad = Object("Quad", {0, -5, 1});
  quad.transform().localScale = {4.0f, 1.0f, 1.0f};
  quad.Add<MeshCollider>().SetMesh(engine::Mesh::Quad());
  EXPECT_TRUE(Cast({1.9f, -5, 0}, {0, 0, 1}, 10, "Default", hit));
  EXPECT_FALSE(Cast({2.1f, -5, 0}, {0, 0, 1}, 10, "Default", hit));
  EXPECT_FALSE(Cast({0, -4.4f, 0}, {0, 0, 1}, 10, "Default", hit));
}

TEST_F(PhysicsTest, MeshColliderHitsBothSidesAndTheNearestTriangle) {
  auto& o = Object("Cube", {0, 0, 0});
  o.Add<MeshCollider>().SetMesh(engine::Mesh::Cube(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(Cast({0.1f, 0.2f, -3}, {0, 0, 1}, 10, "Default", hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  // From inside the cube a mesh is hit from its back: the far wall.
  ASSERT_TRUE(Cast({0, 0, 0}, {1, 0, 0}, 10, "Default", hit));
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
}

// Rays along the edges inside a thin field, seen from a few metres, never
// slip between its triangles.
TEST_F(PhysicsTest, NoCracksAlongSharedTriangleEdgesOfAFarThinSector) {
  engine::SceneObject& board = Object("Board", {0.0f, 0.1f, 2.37f});
  Field(board, "t_60", 0.099f, 0.107f, 81.0f, 99.0f);
  const auto mesh = engine::Mesh::RingSector(0.099f, 0.107f, 81.0f, 99.0f, 4);
  // The edges two triangles share: the ones a ray can fall between.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t p = mesh->indices[i + e], q = mesh->indices[i + (e + 1) % 3];
      ++uses[{std::min(p, q), std::max(p, q)}];
    }
  int misses = 0, shared = 0;
  for (const auto& [edge, count] : uses) {
    if (count < 2) continue;
    ++shared;
    const vec3 a = mesh->positions[edge.first], b = mesh->positions[edge.second];
    for (int k = 1; k < 200; ++k) {  // points along the shared edge
      const vec3 target = board.transform().TransformPoint(a + (b - a) * (static_cast<float>(k) / 200.0f));
      RaycastHit hit;
      if (!Cast({0.013f, 0.2f, 0.0f}, target - vec3(0.013f, 0.2f, 0.0f), 10, "Board", hit)) ++misses;
    }
  }
  EXPECT_GT(shared, 0);
  EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsTest, MeshTreeFindsWhatTriangleByTriangleFinds) {
  // A bumpy 20 x 20 grid (800 triangles) as one mesh collider on one layer,
  // and as 800 one-triangle colliders on another: every ray must agree.
  auto grid = std::make_shared<engine::Mesh>();
  engine::Random random(7);
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x)
      grid->positions.push_back({static_cast<float>(x) * 0.1f - 1.0f, static_cast<float>(y) * 0.1f - 1.0f,
                                 random.Range(-0.05f, 0.05f)});
  for (std::uint32_t y = 0; y < 20; ++y)
    for (std::uint32_t x = 0; x < 20; ++x) {
      const std::uint32_t i = y * 21 + x;
      grid->indices.insert(grid->indices.end(), {i, i + 1, i + 22, i, i + 22, i + 21});
    }
  Object("Whole", {0, 0, 1}, "Whole").Add<MeshCollider>().SetMesh(grid);
  for (std::size_t t = 0; t < grid->triangleCount(); ++t) {
    auto one = std::make_shared<engine::Mesh>();
    for (int k = 0; k < 3; ++k) one->positions.push_back(grid->positions[grid->indices[t * 3 + k]]);
    one->indices = {0, 1, 2};
    Object("Piece", {0, 0, 1}, "Pieces").Add<MeshCollider>().SetMesh(one);
  }
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const vec3 origin{random.Range(-1.2f, 1.2f), random.Range(-1.2f, 1.2f), random.Range(-1.0f, 0.5f)};
    const vec3 target{random.Range(-1.2f, 1.2f), random.Range(-1.2f, 1.2f), 1.0f};
    RaycastHit whole, piece;
    const bool a = Cast(origin, target - origin, 10, "Whole", whole);
    const bool b = Cast(origin, target - origin, 10, "Pieces", piece);
    ASSERT_EQ(a, b) << "ray " << i;
    if (!a) continue;
    ++hits;
    EXPECT_NEAR(whole.distance, piece.distance, 1e-5f) << "ray " << i;
  }
  EXPECT_GT(hits, 150);
}

TEST_F(PhysicsTest, MeshColliderTakesTheRenderersMeshAndLoadsFromScenes) {
  engine::WorldConfig config = Config();
  config.dataDir = std::filesystem::path(__FILE__).parent_path() / "data";
  engine::World w(config);
  const auto result = w.LoadSceneText(R"({"objects": [
    {"name": "Board", "layer": "Board", "position": [0, 0, 3], "behaviours": [
      {"type": "MeshRenderer", "mesh": "Meshes/Square"}, {"type": "MeshCollider"}]},
    {"name": "Back", "layer": "Board", "position": [0, 0, 4], "behaviours": [
      {"type": "MeshCollider", "sharedMesh": "Meshes/Square"}]}]})",
                                      "board.json");
  ASSERT_TRUE(result.ok) << result.error;
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(w, {{0.4f, -0.4f, 0}, {0, 0, 1}}, 10, w.LayerIndex("Board"), hits), 2);
  EXPECT_EQ(hits[0].object(), w.Find("Board"));
  EXPECT_EQ(hits[1].object(), w.Find("Back"));
  EXPECT_EQ(w.Find("Back")->Get<MeshCollider>()->sharedMesh(), w.resources().Load<engine::Mesh>("Meshes/Square"));
}

// Static colliders (the board's fields) keep their boxes in their parent's
// space: every ray, grazing ones included, must still find what it finds
// among the same colliders left movable, also after the parent has moved.
TEST_F(PhysicsTest, StaticCollidersAnswerAsMovableOnesDo) {
  auto build = [&](const char* layer, bool isStatic) -> engine::SceneObject& {
    engine::SceneObject& board = Object("Board", {0.0f, 0.1f, 2.37f}, layer);
    auto child = [&](const char* name, vec3 at) -> engine::SceneObject& {
      engine::SceneObject& o = world.CreateObject(name, &board);
      o.SetLayer(world.LayerIndex(layer));
      o.transform().localPosition = at;
      return o;
    };
    auto mesh = [&](engine::SceneObject& o, std::shared_ptr<engine::Mesh> m) {
      auto& c = o.Add<MeshCollider>();
      c.isStatic = isStatic;
      c.SetMesh(std::move(m));
    };
    mesh(child("t_60", {}), engine::Mesh::RingSector(0.099f, 0.107f, 81.0f, 99.0f, 4));
    mesh(child("s_60", {}), engine::Mesh::RingSector(0.016f, 0.099f, 81.0f, 99.0f, 4));
    mesh(child("wire", {0.0f, 0.0f, -0.001f}), engine::Mesh::RingSector(0.107f, 0.108f, 0.0f, 360.0f, 40));
    engine::SceneObject& turned = child("turned", {0.05f, -0.05f, 0.0f});
    turned.transform().localRotation = engine::EulerDegrees({20.0f, 30.0f, 45.0f});
    turned.transform().localScale = {0.5f, 2.0f, 1.0f};
    auto& box = turned.Add<BoxCollider>();
    box.size = {0.04f, 0.02f, 0.01f};
    box.isStatic = isStatic;
    auto& ball = child("ball", {-0.06f, 0.03f, -0.02f}).Add<SphereCollider>();
    ball.radius = 0.015f;
    ball.isStatic = isStatic;
    return board;
  };
  engine::SceneObject& fixed = build("Static", true);
  engine::SceneObject& movable = build("Movable", false);
  engine::Random random(11);
  int hits = 0;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const vec3 origin{random.Range(-0.3f, 0.3f), random.Range(-0.2f, 0.4f), random.Range(-0.5f, 0.5f)};
      // Aimed near the shapes' edges as often as not.
      const float r = i % 2 == 0 ? random.Range(0.0f, 0.12f) : (i % 4 == 1 ? 0.107f : 0.099f);
      const vec3 target = fixed.transform().TransformPoint(Polar(r, random.Range(0.0f, 360.0f)));
      std::vector<RaycastHit> a, b;
      const engine::Ray ray{origin, glm::normalize(target - origin)};
      ASSERT_EQ(Physics::RaycastAll(world, ray, 10, world.LayerIndex("Static"), a),
                Physics::RaycastAll(world, ray, 10, world.LayerIndex("Movable"), b))
          << "round " << round << ", ray " << i;
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].distance, b[k].distance);
        EXPECT_EQ(a[k].object()->name(), b[k].object()->name());
      }
      RaycastHit nearest;
      ASSERT_EQ(Cast(origin, target - origin, 10, "Static", nearest), !a.empty());
      if (!a.empty()) {
        EXPECT_EQ(nearest.distance, a[0].distance);
      }
      hits += a.empty() ? 0 : 1;
    }
    // The parent may move: both boards go elsewhere, turned.
    for (engine::SceneObject* board : {&fixed, &movable}) {
      board->transform().localPosition = {0.2f, -0.1f, 1.5f};
      board->transform().localRotation = engine::EulerDegrees({0.0f, 25.0f, 10.0f});
    }
  }
  EXPECT_GT(hits, 1200);
}

}  // namespace
