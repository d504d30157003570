#include "play/DartBoardBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "play/DartBoard.h"
#include "play/DartBoardMeshes.h"

namespace {

using engine::Mesh;
using engine::vec2;
using engine::vec3;

std::shared_ptr<engine::Material> MakeMaterial(std::string name, engine::Color color, float smoothness = 0.3f,
                                               float metallic = 0.0f) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->color = color;
  m->smoothness = smoothness;
  m->metallic = metallic;
  return m;
}

std::shared_ptr<Mesh> Named(std::shared_ptr<Mesh> mesh, std::string name) {
  mesh->name = std::move(name);
  return mesh;
}

// Steps of an arc of `degrees` at the sector resolution.
int Steps(float degrees, int perSector) {
  return std::max(1, static_cast<int>(degrees / DartBoardLayout::kSectorDegrees + 0.5f) * perSector);
}

engine::SceneObject& Child(engine::World& world, engine::SceneObject& parent, std::string name, vec3 at) {
  engine::SceneObject& o = world.CreateObject(std::move(name), &parent);
  o.transform().localPosition = at;
  return o;
}

engine::MeshRenderer& Show(engine::SceneObject& o, std::shared_ptr<const Mesh> mesh,
                           std::shared_ptr<const engine::Material> mat, bool shown) {
  auto& r = o.Add<engine::MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetMaterial(std::move(mat));
  r.SetEnabled(shown);
  return r;
}

// The face never moves nor changes: it is drawn with the room, once for a
// camera that stays (the fields over it light up on their own).
void ShowStill(engine::SceneObject& o, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const engine::Material> mat) {
  Show(o, std::move(mesh), std::move(mat), true).isStatic = true;
}

// A disc of `corners` corners (the first at `startDegrees`) with planar UVs
// over its square, cut for a software rasteriser: a fan would give long
// slivers, each shaded in full along its whole length, so the disc is a
// triangle of three corners, and each arc beyond an edge is cut at its middle
// corner, again and again, which keeps every cut short.
std::shared_ptr<Mesh> PaintedDisc(float radius, int corners, float startDegrees) {
  auto mesh = std::make_shared<Mesh>();
  const int n = std::max(3, corners);
  for (int i = 0; i < n; ++i) {
    const float a = glm::radians(startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n));
    const vec2 dir{std::cos(a), std::sin(a)};
    mesh->positions.push_back(vec3(dir * radius, 0.0f));
    mesh->normals.push_back(vec3(0, 0, -1));
    mesh->uvs.push_back(dir * 0.5f + 0.5f);
  }
  const auto corner = [n](int i) { return static_cast<std::uint32_t>(i % n); };
  std::vector<std::pair<int, int>> arcs;  // corners a < b: the triangle over the chord a-b is yet to cut
  const int third = n / 3, twoThirds = 2 * n / 3;
  mesh->indices.insert(mesh->indices.end(), {corner(0), corner(third), corner(twoThirds)});
  arcs = {{0, third}, {third, twoThirds}, {twoThirds, n}};
  while (!arcs.empty()) {
    const auto [a, b] = arcs.back();
    arcs.pop_back();
    if (b - a < 2) continue;
    const int m = (a + b) / 2;
    mesh->indices.insert(mesh->indices.end(), {corner(a), corner(m), corner(b)});
    arcs.push_back({a, m});
    arcs.push_back({m, b});
  }
  return mesh;
}

// The board's colliders never move on the board: ray casts keep their boxes.
void Collide(engine::SceneObject& o, std::shared_ptr<const Mesh> mesh, int layer) {
  o.SetLayer(layer);
  auto& collider = o.Add<engine::MeshCollider>();
  collider.isStatic = true;
  collider.SetMesh(std::move(mesh));
}

}  // namespace

void DartBoardBuilder::DeclareFields(engine::Fields& f) {
  f.Field("ArcSegments", ArcSegments);
  f.Field("BlackColor", BlackColor);
  f.Field("CreamColor", CreamColor);
  f.Field("RedColor", RedColor);
  f.Field("GreenColor", GreenColor);
  f.Field("WireColor", WireColor);
  f.Field("NumberColor", NumberColor);
  f.Field("SurroundColor", SurroundColor);
  f.Field("FrameColor", FrameColor);
  f.Field("FaceTexture", FaceTexture);
  f.Field("FaceTextureScale", FaceTextureScale);
  f.Field("FacePicture", FacePicture);
}

void DartBoardBuilder::OnCreate() { Build(); }

void DartBoardBuilder::Build() {
  engine::World& w = world();
  engine::SceneObject& root = object();
  const int layer = w.LayerIndex(kBoardLayer);
  const int perSector = std::max(1, static_cast<int>(ArcSegments));

  // The board object: the scene's own child with a DartBoard, or a new one.
  engine::SceneObject* boardObject = nullptr;
  for (std::size_t i = 0; i < root.ChildCount() && !boardObject; ++i)
    if (root.Child(i)->Get<DartBoard>()) boardObject = root.Child(i);
  if (!boardObject) {
    boardObject = &Child(w, root, "DartBoard", vec3(0.0f));
    boardObject->Add<DartBoard>();
  }
  board_ = boardObject->Get<DartBoard>();
  if (boardObject->ChildCount() > 0) return;  // already has its fields

  // Sisal is matt; the spider is bright steel.
  const auto black = MakeMaterial("Board/Black", BlackColor, 0.08f);
  const auto cream = MakeMaterial("Board/Cream", CreamColor, 0.08f);
  const auto red = MakeMaterial("Board/Red", RedColor, 0.08f);
  const auto green = MakeMaterial("Board/Green", GreenColor, 0.08f);
  for (const auto& m : {black, cream, red, green}) {
    m->mainTexture = FaceTexture;
    m->mainTextureScale = FaceTextureScale;
  }
  const auto wire = MakeMaterial("Board/Wire", WireColor, 0.75f, 1.0f);
  const auto number = MakeMaterial("Board/Number", NumberColor);
  const auto surround = MakeMaterial("Board/Surround", SurroundColor);
  const auto frame = MakeMaterial("Board/Frame", FrameColor);

  // Scoring fields and their colours, merged by colour for the face.
  auto faceBlack = std::make_shared<Mesh>(), faceCream = std::make_shared<Mesh>();
  auto faceRed = std::make_shared<Mesh>(), faceGreen = std::make_shared<Mesh>();
  const std::vector<BoardField> fields = layout.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const BoardField& f = fields[i];
    const int steps = Steps(f.endDegrees - f.startDegrees, perSector);
    // The bull is a disc with no corner at its centre (an aim at the dead centre meets no edge).
    auto mesh = f.innerRadius > 0.0f
                    ? Mesh::RingSector(f.innerRadius, f.outerRadius, f.startDegrees, f.endDegrees, steps)
                    : DartBoardMeshes::Disc(f.outerRadius, steps + 1, f.startDegrees);
    mesh->name = "Board/" + f.name;
    // Sectors alternate black and cream from the 20; the rings on black are red.
    const bool darkSector = f.number == 50 || (f.number != 25 && (i / 4) % 2 == 0);
    std::shared_ptr<const engine::Material> mat;
    Mesh* face = nullptr;
    if (f.kind == FieldType::SINGLE) {
      mat = darkSector ? black : cream;
      face = darkSector ? faceBlack.get() : faceCream.get();
    } else {
      mat = darkSector ? red : green;
      face = darkSector ? faceRed.get() : faceGreen.get();
    }
    if (!FacePicture) DartBoardMeshes::Append(*face, *mesh);  // the painted face needs no merged colours
    engine::SceneObject& o = Child(w, *boardObject, f.name, vec3(0.0f));
    Show(o, mesh, mat, false);
    Collide(o, mesh, layer);
  }

  const float edge = DartBoardLayout::SectorCentreDegrees(0) - 0.5f * DartBoardLayout::kSectorDegrees;

  // Wires stand proud of the face: a dart that meets one bounces off (0 points).
  auto faceWires = std::make_shared<Mesh>();
  const vec3 proud{0.0f, 0.0f, -layout.WireHeight};
  for (const BoardWire& wr : layout.Wires()) {
    std::shared_ptr<Mesh> mesh;
    if (wr.radial) {
      const float a = glm::radians(wr.angleDegrees);
      const vec2 dir{std::cos(a), std::sin(a)};
      mesh = DartBoardMeshes::Strip(dir * wr.innerRadius, dir * wr.outerRadius, layout.WireWidth);
    } else {
      mesh = Mesh::RingSector(wr.innerRadius, wr.outerRadius, edge, edge + 360.0f, Steps(360.0f, perSector));
    }
    mesh->name = "Board/w";
    if (!FacePicture) DartBoardMeshes::Append(*faceWires, *mesh);
    engine::SceneObject& o = Child(w, *boardObject, "w", proud);
    Show(o, mesh, wire, false);
    Collide(o, mesh, layer);
  }

  // The face: just behind the fields, so a highlighted field shows over it.
  engine::SceneObject& faceRoot = Child(w, root, "BoardFace", vec3(0.0f));
  const vec3 behind{0.0f, 0.0f, 0.0002f};
  const int ringSteps = Steps(360.0f, perSector);
  if (FacePicture) {
    auto painted = MakeMaterial("Board/Face", engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.08f);
    painted->mainTexture = FacePicture;
    // Its corners on the frame's edge, the picture's square around it.
    ShowStill(Child(w, faceRoot, "Face", behind), Named(PaintedDisc(layout.FrameRadius, 96, edge), "Board/Face"),
              painted);
  } else {
    ShowStill(Child(w, faceRoot, "Black", behind), Named(faceBlack, "Board/FaceBlack"), black);
    ShowStill(Child(w, faceRoot, "Cream", behind), Named(faceCream, "Board/FaceCream"), cream);
    ShowStill(Child(w, faceRoot, "Red", behind), Named(faceRed, "Board/FaceRed"), red);
    ShowStill(Child(w, faceRoot, "Green", behind), Named(faceGreen, "Board/FaceGreen"), green);
    ShowStill(Child(w, faceRoot, "Wires", proud + vec3(0, 0, -0.0001f)), Named(faceWires, "Board/FaceWires"), wire);

    ShowStill(Child(w, faceRoot, "NumberRing", behind),
              Named(Mesh::RingSector(layout.DoubleOuter, layout.RimRadius, edge, edge + 360.0f, ringSteps),
                    "Board/NumberRing"),
              surround);
    auto numbers = std::make_shared<Mesh>();
    numbers->name = "Board/Numbers";
    for (int i = 0; i < 20; ++i) {
      const float a = glm::radians(DartBoardLayout::SectorCentreDegrees(i));
      const vec2 at = vec2(std::cos(a), std::sin(a)) * layout.NumberRadius;
      DartBoardMeshes::AddNumber(*numbers, DartBoardLayout::kSectorOrder[static_cast<std::size_t>(i)], at,
                                 layout.NumberHeight, layout.NumberHeight * 0.14f);
    }
    ShowStill(Child(w, faceRoot, "Numbers", vec3(0, 0, -0.0003f)), numbers, number);
    ShowStill(
        Child(w, faceRoot, "Frame", vec3(0, 0, -0.003f)),
        Named(Mesh::RingSector(layout.RimRadius, layout.FrameRadius, edge, edge + 360.0f, ringSteps), "Board/Frame"),
        frame);
  }

  // The board's back: a dart in the number ring sticks there for 0 points;
  // farther out than SurroundRadius it misses the board.
  // Its corners lie just outside the circle, so the whole 215 mm counts.
  engine::SceneObject& back = Child(w, faceRoot, "Back", vec3(0, 0, 0.0005f));
  const int backCorners = 4 * ringSteps + 1;
  const float circumscribed = layout.SurroundRadius / std::cos(glm::radians(180.0f / static_cast<float>(backCorners)));
  Collide(back, Named(DartBoardMeshes::Disc(circumscribed, backCorners, edge), "Board/Back"), layer);
}
