#pragma once
// The regulation dartboard, in board-local metres: x right, y up, the face
// in the plane z = 0 looking towards -z (at the thrower), angles in degrees
// counter-clockwise from +x as the thrower sees them. Twenty sectors in the
// standard order with 20 at the top; bull 50 and outer bull 25; trebles
// 99-107 mm and doubles 162-170 mm from the centre (inside the wires). Round
// wires 1 mm thick lie just outside each scoring ring and along the sector
// edges, and stand proud of the face. The surround (number ring) counts for
// 0 points out to 215 mm; beyond that a dart misses the board.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/FieldType.h"

// One scoring field: a ring sector (the bulls are whole rings).
struct BoardField {
  std::string name;      // kind letter, "_", whole score: "t_60", "s_1", "b_50"
  FieldType kind = FieldType::SINGLE;
  std::int32_t score = 0;
  int number = 0;            // the sector's number (1-20); 25 or 50 for the bulls
  float innerRadius = 0.0f;  // metres
  float outerRadius = 0.0f;  // metres
  float startDegrees = 0.0f; // counter-clockwise from +x; end > start
  float endDegrees = 360.0f;
  // A point well inside the field (board-local, z = 0).
  engine::vec3 Centre() const;
};

// A round wire seen from the front: a thin ring or a straight radial strip.
struct BoardWire {
  bool radial = false;
  float innerRadius = 0.0f;  // metres (ring: the wire's inner edge; radial: where it starts)
  float outerRadius = 0.0f;  // metres
  float angleDegrees = 0.0f; // radial only: direction from the centre
};

// What a dart at a board-local point scores on a real board.
struct BoardHit {
  bool onBoard = false;       // within the surround's 215 mm
  bool field = false;         // on a scoring field or a wire (not the bare surround)
  FieldType kind = FieldType::SINGLE;  // WIRE on a wire
  std::int32_t score = 0;
};

struct DartBoardLayout {
  static constexpr std::array<int, 20> kSectorOrder{20, 1, 18, 4, 13, 6, 10, 15, 2, 17,
                                                    3,  19, 7, 16, 8, 11, 14, 9, 12, 5};  // clockwise from the top
  static constexpr float kSectorDegrees = 18.0f;

  float BullRadius = 0.00635f;      // metres; bull, 50 points
  float OuterBullRadius = 0.0159f;  // metres; outer bull, 25 points
  float TrebleInner = 0.099f;       // metres
  float TrebleOuter = 0.107f;
  float DoubleInner = 0.162f;
  float DoubleOuter = 0.170f;
  float WireWidth = 0.001f;         // metres, the round wire's thickness
  float WireHeight = 0.0005f;       // metres the wires stand proud of the face
  float SurroundRadius = 0.215f;    // metres; the scoring board and number ring
  float NumberRadius = 0.193f;      // metres; centre line of the numbers
  float NumberHeight = 0.022f;      // metres; height of the numbers
  float RimRadius = 0.2255f;        // metres; outer edge of the black number ring
  float FrameRadius = 0.236f;       // metres; outer edge of the frame

  // Centre direction of sector i (0 = the 20 at the top), degrees.
  static float SectorCentreDegrees(int i) { return 90.0f - kSectorDegrees * static_cast<float>(i); }

  // The 82 scoring fields, sector by sector from the 20 clockwise (inner
  // single, treble, outer single, double), then outer bull and bull.
  std::vector<BoardField> Fields() const;
  // The wires: six rings (bull, outer bull, treble and double edges), then
  // twenty radial wires at the sector edges.
  std::vector<BoardWire> Wires() const;
  // The reference rule: what a real board gives for a dart at (x, y).
  BoardHit Classify(engine::vec2 p) const;
};
