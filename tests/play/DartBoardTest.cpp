/*
 * Checks that what a player aims at is what gets scored: a board-local point is projected to the
 * screen, turned back into the camera's aim ray and cast against the board's colliders, and the
 * field that is met is compared with the expected kind and score. Expectations come from tables
 * written here and from DartBoardLayout, whose Classify is itself checked against the table before
 * random points rely on it. Other tests cover what the builder makes around the colliders: hidden
 * field meshes, the visible face in parts or as one painted disc, and the fields registered with
 * the menu manager. Points are in metres, but Polar takes millimetres and clockwise degrees from
 * the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "BoardFixture.h"
#include "engine/Collider.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "play/DartBoardLayout.h"
#include "play/DartField.h"

namespace {

using engine::vec2;
using engine::vec3;

class Board : public test::BoardFixture {
 protected:
  // What the aim ray through the screen point of board-local p meets.
  BoardHit Cast(vec2 p, engine::RaycastHit* out = nullptr) {
    const engine::Ray ray = camera->ScreenPointToRay(ScreenOf(vec3(p, 0.0f)));
    engine::RaycastHit hit;
    BoardHit result;
    // Limited to the Board layer and 10 m, well past the board at 2.37 m. A miss returns the
    // default BoardHit, which is off the board with kind SINGLE and score 0, and leaves out
    // untouched.
    if (!engine::Physics::Raycast(world, ray, 10.0f, "Board", hit)) return result;
    if (out) *out = hit;
    result.onBoard = true;
    // The surround has a collider but no DartField, so a hit there is on the board while kind and
    // score keep their defaults. The field flag tells it from a real single.
    if (const DartField* f = hit.object()->Get<DartField>()) {
      result.field = true;
      result.kind = f->fieldType;
      result.score = f->score;
    }
    return result;
  }
  // Turns clockwise degrees from the top into the usual counter-clockwise angle from +x, and
  // millimetres into metres. Polar(130, 0) is (0, 0.13), the middle of the 20, and Polar(130, 90)
  // is (0.13, 0), the middle of the 6.
  static vec2 Polar(float radiusMm, float degreesFromTop) {
    const float a = glm::radians(90.0f - degreesFromTop);
    return vec2(std::cos(a), std::sin(a)) * (radiusMm * 0.001f);
  }
  DartBoardLayout layout;
};

TEST_F(Board, EveryFieldIsADirectChildOnTheBoardLayerWithAHiddenMeshAndItsWholeScore) {
  const auto fields = layout.Fields();
  // Twenty sectors with two singles, a double and a treble each make 80, and the two bulls make
  // 82. Wires are not counted among the fields, though they are children of the board too.
  ASSERT_EQ(fields.size(), 82u);
  const int boardLayer = world.LayerIndex("Board");
  std::set<std::string> names;
  int singles = 0, doubles = 0, trebles = 0, bulls = 0, wires = 0;
  for (std::size_t i = 0; i < board().ChildCount(); ++i) {
    engine::SceneObject& child = *board().Child(i);
    const DartField* f = child.Get<DartField>();
    ASSERT_NE(f, nullptr) << child.name();
    EXPECT_EQ(child.layer(), boardLayer);
    ASSERT_NE(child.Get<engine::MeshCollider>(), nullptr);
    ASSERT_NE(child.Get<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(child.Get<engine::MeshRenderer>()->enabled());  // shown only when highlighted or flashed
    // The stored score is already multiplied, so a double must be even and a treble divisible by
    // 3. Code that multiplied it again by the ring would count it twice.
    switch (f->fieldType) {
      case FieldType::SINGLE: ++singles; break;
      case FieldType::DOUBLE: ++doubles; EXPECT_EQ(f->score % 2, 0); break;
      case FieldType::TRIPLE: ++trebles; EXPECT_EQ(f->score % 3, 0); break;
      case FieldType::BULLSEYE: ++bulls; break;
      case FieldType::WIRE: ++wires; EXPECT_EQ(f->score, 0); break;
      default: ADD_FAILURE() << child.name();
    }
    names.insert(child.name());
  }
  EXPECT_EQ(singles, 40);
  EXPECT_EQ(doubles, 20);
  EXPECT_EQ(trebles, 20);
  EXPECT_EQ(bulls, 2);
  EXPECT_EQ(wires, 26);
  // Names carry the whole score as well: t_60 is the treble 20 and d_32 the double 16.
  EXPECT_TRUE(names.count("t_60") && names.count("d_32") && names.count("b_50") && names.count("b_25"));
  // The menu manager knows every scoring mesh: treble 20 under 60, the two
  // singles and the double 10 under 20.
  EXPECT_EQ(ui->DartFieldNotify.at(60)->size(), 1u);
  EXPECT_EQ(ui->DartFieldNotify.at(20)->size(), 3u);
  // Wires score 0 and must not be registered, or a request to highlight 0 would find them.
  EXPECT_EQ(ui->DartFieldNotify.count(0), 0u);
}

TEST_F(Board, TheRayThroughEachFieldsCentreMeetsThatField) {
  for (const BoardField& f : layout.Fields()) {
    SCOPED_TRACE(f.name);
    engine::RaycastHit hit;
    const BoardHit got = Cast(vec2(f.Centre()), &hit);
    ASSERT_TRUE(got.field);
    EXPECT_EQ(hit.object()->name(), f.name);
    EXPECT_EQ(got.kind, f.kind);
    EXPECT_EQ(got.score, f.score);
    // The camera is at the origin looking along +z, so the z of the hit is the board's distance. A
    // collider more than 0.1 mm in front of or behind the face would fail.
    EXPECT_NEAR(hit.point.z, kBoardDistance, 1e-4f);
  }
}

TEST_F(Board, TheRayThroughTheMiddleOfEachWireMeetsAWire) {
  for (const BoardWire& w : layout.Wires()) {
    SCOPED_TRACE(testing::Message() << (w.radial ? "radial " : "ring ") << w.innerRadius << " " << w.angleDegrees);
    const float r = 0.5f * (w.innerRadius + w.outerRadius) * 1000.0f;
    // A wire's angle runs counter-clockwise from +x, so it is converted to Polar's clockwise form
    // first: the wire at 81 degrees lies 9 degrees from the top. Ring wires are sampled at 4.5
    // degrees, halfway from the middle of the 20 to its edge, clear of the radial wires.
    const vec2 p = w.radial ? Polar(r, 90.0f - w.angleDegrees) : Polar(r, 4.5f);
    const BoardHit got = Cast(p);
    EXPECT_TRUE(got.field);
    EXPECT_EQ(got.kind, FieldType::WIRE);
    EXPECT_EQ(got.score, 0);
  }
}

TEST_F(Board, SectorsRunClockwiseFromTwentyAtTheTop) {
  const int expected[20] = {20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8, 11, 14, 9, 12, 5};
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    // Each sector spans 360 / 20 = 18 degrees and is hit in its middle. For i = 5 the angle is 90
    // degrees, where the four rings must give 6, 18, 6 and 12.
    const float angle = 18.0f * static_cast<float>(i);
    EXPECT_EQ(Cast(Polar(60.0f, angle)).score, expected[i]);        // inner single
    EXPECT_EQ(Cast(Polar(103.0f, angle)).score, 3 * expected[i]);   // treble
    EXPECT_EQ(Cast(Polar(130.0f, angle)).score, expected[i]);       // outer single
    EXPECT_EQ(Cast(Polar(166.0f, angle)).score, 2 * expected[i]);   // double
  }
}

TEST_F(Board, RingEdgesWiresAndTheSurroundScoreAsOnARealBoard) {
  struct Case {
    float radiusMm, degrees;
    bool onBoard;
    FieldType kind;
    int score;
  };
  // The radii step across each ring wire in turn, with a point just inside, one on the wire and
  // one just outside. Past the double wire the surround still counts as on the board with score 0,
  // and the board ends between 214 and 216 mm.
  const Case cases[] = {
      {0.0f, 0.0f, true, FieldType::BULLSEYE, 50},   {6.2f, 40.0f, true, FieldType::BULLSEYE, 50},
      {6.8f, 40.0f, true, FieldType::WIRE, 0},       {7.6f, 40.0f, true, FieldType::BULLSEYE, 25},
      {15.7f, 40.0f, true, FieldType::BULLSEYE, 25}, {16.4f, 40.0f, true, FieldType::WIRE, 0},
      {17.2f, 0.0f, true, FieldType::SINGLE, 20},    {97.8f, 0.0f, true, FieldType::SINGLE, 20},
      {98.5f, 0.0f, true, FieldType::WIRE, 0},       {99.2f, 0.0f, true, FieldType::TRIPLE, 60},
      {106.8f, 0.0f, true, FieldType::TRIPLE, 60},   {107.5f, 0.0f, true, FieldType::WIRE, 0},
      {108.2f, 0.0f, true, FieldType::SINGLE, 20},   {161.8f, 180.0f, true, FieldType::WIRE, 0},
      {162.2f, 180.0f, true, FieldType::DOUBLE, 6},  {169.8f, 180.0f, true, FieldType::DOUBLE, 6},
      {170.5f, 180.0f, true, FieldType::WIRE, 0},    {171.3f, 180.0f, true, FieldType::SINGLE, 0},
      {214.0f, 90.0f, true, FieldType::SINGLE, 0},   {216.0f, 90.0f, false, FieldType::SINGLE, 0},
      // Across the wire between the 20 (left of it) and the 1 at 9 degrees, 130 mm out.
      {130.0f, 8.6f, true, FieldType::SINGLE, 20},   {130.0f, 9.0f, true, FieldType::WIRE, 0},
      {130.0f, 9.4f, true, FieldType::SINGLE, 1},    {103.0f, 8.6f, true, FieldType::TRIPLE, 60},
      {103.0f, 9.4f, true, FieldType::TRIPLE, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radiusMm << " mm at " << c.degrees << " degrees");
    const vec2 p = Polar(c.radiusMm, c.degrees);
    // The layout's rule is held to the table first and the ray second, so a failure tells whether
    // the rule or the built geometry is off.
    const BoardHit reference = layout.Classify(p);
    EXPECT_EQ(reference.onBoard, c.onBoard);
    EXPECT_EQ(reference.kind, c.kind);
    EXPECT_EQ(reference.score, c.score);
    const BoardHit got = Cast(p);
    EXPECT_EQ(got.onBoard, c.onBoard);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.score, c.score);
  }
}

TEST_F(Board, RaysAnywhereOnTheBoardAgreeWithTheRegulationRule) {
  // Points more than 0.1 mm from every edge (the arcs are polygons with a
  // sagitta under 0.07 mm) must score as the regulation rule says.
  engine::Random random(7u);
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    // The square reaches slightly past the board's edge at about 215 mm, so roughly a quarter of
    // the points fall outside and misses are compared too.
    const vec2 p{random.Range(-0.22f, 0.22f), random.Range(-0.22f, 0.22f)};
    const BoardHit want = layout.Classify(p);
    bool nearEdge = false;
    // Probes 0.1 mm to each side with the same rule. If a neighbour classifies differently, an
    // edge is that close, and there the polygon arcs may rightly disagree with true circles.
    for (vec2 d : {vec2(1e-4f, 0), vec2(-1e-4f, 0), vec2(0, 1e-4f), vec2(0, -1e-4f)}) {
      const BoardHit n = layout.Classify(p + d);
      nearEdge |= n.onBoard != want.onBoard || n.kind != want.kind || n.score != want.score;
    }
    if (nearEdge) continue;
    const BoardHit got = Cast(p);
    ASSERT_EQ(got.onBoard, want.onBoard) << p.x << ", " << p.y;
    ASSERT_EQ(got.kind, want.kind) << p.x << ", " << p.y;
    ASSERT_EQ(got.score, want.score) << p.x << ", " << p.y;
    ++compared;
  }
  // Guards against a test that passes by skipping: fewer than 200 of the 4000 points may be
  // dropped as too near an edge.
  EXPECT_GT(compared, 3800);
}

TEST_F(Board, TheFaceShowsTheRegulationColoursAndTheFieldsKeepThemHidden) {
  engine::SceneObject* face = holder->FindChild("BoardFace");
  ASSERT_NE(face, nullptr);
  for (const char* part : {"Black", "Cream", "Red", "Green", "Wires", "NumberRing", "Numbers", "Frame"}) {
    SCOPED_TRACE(part);
    engine::SceneObject* o = face->FindChild(part);
    ASSERT_NE(o, nullptr);
    const engine::MeshRenderer* r = o->Get<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The opposite of the field meshes, whose renderers are off: these parts are what the player
    // sees when the builder has no picture.
    EXPECT_TRUE(r->isActiveAndEnabled());
    EXPECT_GT(r->mesh()->triangleCount(), 0u);
    EXPECT_EQ(r->mesh()->Validate(), "");
  }
  const engine::Color red = face->FindChild("Red")->Get<engine::MeshRenderer>()->sharedMaterial()->color;
  EXPECT_GT(red.r, 0.5f);
  EXPECT_LT(red.g, 0.3f);
  // The treble 20 is red, the treble 1 green, as on a real board.
  EXPECT_EQ(board().FindChild("t_60")->Get<engine::MeshRenderer>()->sharedMaterial()->color, builder->RedColor);
  EXPECT_EQ(board().FindChild("t_3")->Get<engine::MeshRenderer>()->sharedMaterial()->color, builder->GreenColor);
  EXPECT_EQ(board().FindChild("b_50")->Get<engine::MeshRenderer>()->sharedMaterial()->color, builder->RedColor);
  EXPECT_EQ(board().FindChild("b_25")->Get<engine::MeshRenderer>()->sharedMaterial()->color, builder->GreenColor);
}

// Does nothing itself. What matters is the type name UVFlowEffect, under which the board looks for
// an effect to add to its fields.
class Effect : public engine::Behaviour {
  ENGINE_BEHAVIOUR(UVFlowEffect)
};

// Uses its own world instead of the fixture, because the effect has to be registered before the
// board starts. UIManager's class state is static, so it is reset by hand before and after.
TEST(BoardStart, AddsTheScrollingEffectAfterTheFieldWhenItIsRegistered) {
  UIManager::ResetClassState();
  engine::World world;
  world.types().Register<Effect>();
  engine::SceneObject& b = world.CreateObject("DartBoard");
  b.Add<DartBoard>();
  // Created after the DartBoard was added but before the first step, which is when the board
  // starts and turns its children into fields. A child added after that step would come too late
  // for this.
  engine::SceneObject& field = world.CreateObject("s_5", &b);
  world.Step(0.1f);
  ASSERT_EQ(field.BehaviourCount(), 2u);
  EXPECT_NE(dynamic_cast<DartField*>(field.BehaviourAt(0)), nullptr);
  EXPECT_EQ(field.BehaviourAt(1)->TypeName(), "UVFlowEffect");
  UIManager::ResetClassState();
}

}  // namespace

// The game draws the face as one disc painted by tools/meshes/make_board_face:
// wherever the aim ray meets a field, the picture must show that field's
// colour, and the number ring must be dark. (A picture made from another
// layout, or turned, fails here.)
TEST_F(Board, ThePaintedFaceShowsEachFieldsColourWhereItsColliderIs) {
  auto picture = world.resources().Load<engine::Texture>("Textures/Board/Face");
  ASSERT_TRUE(picture);
  ASSERT_GT(picture->width(), 0);
  const float R = layout.FrameRadius;
  // Maps x and y from -R..R onto the picture, with y flipped because row 0 is the top. The centre
  // falls on the middle pixel and (0, R) on row 0, while x = R would give the width itself, one
  // past the last column, hence the clamp. Pixels are four bytes each, of which the first three
  // are read.
  const auto texel = [&](vec2 p) {
    const int x = std::clamp(static_cast<int>((p.x / (2 * R) + 0.5f) * static_cast<float>(picture->width())), 0, picture->width() - 1);
    const int y = std::clamp(static_cast<int>((0.5f - p.y / (2 * R)) * static_cast<float>(picture->height())), 0, picture->height() - 1);
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width()) + static_cast<std::size_t>(x)) * 4;
    return vec3(picture->pixels()[i], picture->pixels()[i + 1], picture->pixels()[i + 2]) / 255.0f;
  };
  const engine::Color palette[4] = {builder->BlackColor, builder->CreamColor, builder->RedColor, builder->GreenColor};
  // Picks the closest of the four board colours, so the picture's shades need not match the
  // builder's exactly. Black, index 0, is the starting candidate and wins a tie.
  const auto nearest = [&](vec3 c) {
    int best = 0;
    for (int k = 1; k < 4; ++k)
      if (glm::distance(c, vec3(palette[k].r, palette[k].g, palette[k].b)) <
          glm::distance(c, vec3(palette[best].r, palette[best].g, palette[best].b)))
        best = k;
    return best;
  };
  struct Point { float mm, degrees; };
  // The points are spread unevenly round the board and over its rings and both bulls. Neighbouring
  // sectors alternate in colour, as at 103 mm for 0 and 18 degrees, so a picture turned by one
  // sector would show the wrong one.
  const Point points[] = {{103, 0}, {103, 18}, {166, 90}, {166, 108}, {60, 270}, {130, 180}, {130, 18},
                          {3, 0}, {12, 45}, {140, 338}, {40, 200}, {104, 250}};
  for (const Point& at : points) {
    const vec2 p = Polar(at.mm, at.degrees);
    SCOPED_TRACE(std::to_string(at.mm) + " mm, " + std::to_string(at.degrees) + " degrees");
    engine::RaycastHit hit;
    ASSERT_TRUE(Cast(p, &hit).field);
    // The hidden renderer's material still holds the field's colour, which makes it the reference
    // for the painted pixel.
    const engine::Color want = hit.object()->Get<engine::MeshRenderer>()->sharedMaterial()->color;
    EXPECT_EQ(palette[nearest(texel(p))], want);
  }
  // The number ring, between the numbers: dark.
  for (float degrees : {9.0f, 99.0f, 189.0f, 279.0f}) {
    // Steps of 90 degrees from 9 always land on a sector boundary, and the numbers sit over the
    // sector middles, so no digit is sampled.
    const vec2 p = Polar(210.0f, degrees);
    EXPECT_TRUE(Cast(p).onBoard && !Cast(p).field);
    EXPECT_LT(glm::length(texel(p)), 0.25f) << degrees;
  }
}

TEST_F(Board, WithAPictureTheFaceIsOneDiscAndTheFieldsStayColliders) {
  auto picture = world.resources().Load<engine::Texture>("Textures/Board/Face");
  DartBoardBuilder* painted = nullptr;
  // The picture is assigned inside the template function so that the builder has it before it
  // builds. The face can be looked up straight after Instantiate, without running a frame.
  engine::SceneObject* root = world.Instantiate(engine::Template::FromFunction("Painted", [&](engine::SceneObject& o) {
    painted = &o.Add<DartBoardBuilder>();
    painted->FacePicture = picture;
  }));
  ASSERT_NE(root, nullptr);
  engine::SceneObject* face = root->FindChild("BoardFace");
  ASSERT_NE(face, nullptr);
  int shown = 0;
  for (std::size_t i = 0; i < face->ChildCount(); ++i) {
    const auto* r = face->Child(i)->Get<engine::MeshRenderer>();
    if (r == nullptr) continue;
    ++shown;
    EXPECT_EQ(face->Child(i)->name(), "Face");
    EXPECT_EQ(r->sharedMaterial()->mainTexture, picture);
    // A plain disc needs few triangles. A count of 100 or more would suggest that the detailed
    // parts had been built into it.
    EXPECT_LT(r->mesh()->triangleCount(), 100u);
  }
  EXPECT_EQ(shown, 1);
  // Scoring relies on the colliders, so the painted board must keep the same children as the
  // fixture's unpainted one: 82 fields and 26 wires, 108 in all.
  EXPECT_EQ(painted->board()->object().ChildCount(), board().ChildCount());  // every field and wire, as before
}
