#pragma once
// Flat meshes for the dartboard, in the board's plane (z = 0) facing -z:
// straight strips (the radial wires, the strokes of the numbers), the
// numbers of the number ring, and merging several meshes into one.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

struct DartBoardMeshes {
  // A strip of `width` (metres) from a to b (board-local x, y).
  static void AddStrip(engine::Mesh& mesh, engine::vec2 a, engine::vec2 b, float width);
  // A thin straight strip as a mesh of its own.
  static std::shared_ptr<engine::Mesh> Strip(engine::vec2 a, engine::vec2 b, float width);
  // A disc of `corners` corners (odd, so that no edge crosses the centre),
  // the first at `startDegrees`; corners at `radius` metres.
  static std::shared_ptr<engine::Mesh> Disc(float radius, int corners, float startDegrees);
  // The digits of `number`, upright, centred on `centre`, `height` metres
  // tall, strokes `stroke` metres wide.
  static void AddNumber(engine::Mesh& mesh, int number, engine::vec2 centre, float height, float stroke);
  // Appends `part` moved by `offset` to `mesh`.
  static void Append(engine::Mesh& mesh, const engine::Mesh& part, engine::vec3 offset = engine::vec3(0.0f));
};
