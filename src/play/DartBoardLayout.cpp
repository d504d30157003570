/*
 * Turns the board's radii and sector order into a list of fields, a list of wires and a verdict
 * for a single point. Fields and Wires build fresh lists from the same members. Classify tests a
 * point against Wires first and then against the radii and its angle, without going through
 * Fields, so a change to how fields are cut must be made in both places. Angles stay in degrees
 * until a sine or cosine needs them.
 */
#include "play/DartBoardLayout.h"

#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

std::string FieldName(char kind, std::int32_t score) { return std::string(1, kind) + "_" + std::to_string(score); }

}  // namespace

engine::vec3 BoardField::Centre() const {
  // The bull gives its exact centre. The outer bull has an inner radius above 0, so it gives a
  // point halfway across its ring, about 11 mm out at 261 degrees; its geometric centre would lie
  // in the bull.
  const float r = innerRadius <= 0.0f ? 0.0f : 0.5f * (innerRadius + outerRadius);
  const float a = Radians(0.5f * (startDegrees + endDegrees));
  return {r * std::cos(a), r * std::sin(a), 0.0f};
}

std::vector<BoardField> DartBoardLayout::Fields() const {
  std::vector<BoardField> fields;
  fields.reserve(82);
  for (int i = 0; i < 20; ++i) {
    const int n = kSectorOrder[static_cast<std::size_t>(i)];
    const float mid = SectorCentreDegrees(i);
    // Sector 0 runs from 81 to 99 degrees and sector 1 from 63 to 81, so going clockwise each
    // start is the next sector's end.
    const float start = mid - 0.5f * kSectorDegrees;
    const float end = mid + 0.5f * kSectorDegrees;
    auto add = [&](char letter, FieldType kind, int factor, float inner, float outer) {
      // The score carries the factor but the number does not: the treble 20 is "t_60" with score
      // 60 and number 20.
      fields.push_back({FieldName(letter, n * factor), kind, n * factor, n, inner, outer, start, end});
    };
    add('s', FieldType::SINGLE, 1, OuterBullRadius, TrebleInner);
    add('t', FieldType::TRIPLE, 3, TrebleInner, TrebleOuter);
    // Same name and score as the inner single, so a name alone does not identify one field.
    add('s', FieldType::SINGLE, 1, TrebleOuter, DoubleInner);
    add('d', FieldType::DOUBLE, 2, DoubleInner, DoubleOuter);
  }
  // Whole rings start at a sector edge, like the sectors' own arcs.
  const float edge = SectorCentreDegrees(0) - 0.5f * kSectorDegrees;
  fields.push_back({FieldName('b', 25), FieldType::BULLSEYE, 25, 25, BullRadius, OuterBullRadius, edge, edge + 360.0f});
  fields.push_back({FieldName('b', 50), FieldType::BULLSEYE, 50, 50, 0.0f, BullRadius, edge, edge + 360.0f});
  return fields;
}

std::vector<BoardWire> DartBoardLayout::Wires() const {
  std::vector<BoardWire> wires;
  // Each ring wire lies outside the scoring ring it bounds, so the rings keep
  // their full inside widths; the inner edge of the treble and double rings
  // has its wire on the single's side.
  wires.push_back({false, BullRadius, BullRadius + WireWidth, 0.0f});
  wires.push_back({false, OuterBullRadius, OuterBullRadius + WireWidth, 0.0f});
  wires.push_back({false, TrebleInner - WireWidth, TrebleInner, 0.0f});
  wires.push_back({false, TrebleOuter, TrebleOuter + WireWidth, 0.0f});
  wires.push_back({false, DoubleInner - WireWidth, DoubleInner, 0.0f});
  wires.push_back({false, DoubleOuter, DoubleOuter + WireWidth, 0.0f});
  // Each sector adds only its counter-clockwise edge, the first at 99 degrees, so no edge gets two
  // wires.
  for (int i = 0; i < 20; ++i)
    wires.push_back({true, OuterBullRadius + WireWidth, DoubleOuter + WireWidth,
                     SectorCentreDegrees(i) + 0.5f * kSectorDegrees});
  return wires;
}

BoardHit DartBoardLayout::Classify(engine::vec2 p) const {
  BoardHit hit;
  const float r = std::hypot(p.x, p.y);
  if (r > SurroundRadius) return hit;
  hit.onBoard = true;
  // Wires first: they stand proud, so a dart that meets one bounces off it.
  for (const BoardWire& w : Wires()) {
    bool on = false;
    if (!w.radial) {
      on = r >= w.innerRadius && r <= w.outerRadius;
    } else {
      const engine::vec2 dir{std::cos(Radians(w.angleDegrees)), std::sin(Radians(w.angleDegrees))};
      // Signed, so a point on the opposite side of the board comes out negative and cannot match
      // this wire.
      const float along = glm::dot(p, dir);
      // dir has length 1, so the cross product is the distance from the wire's centre line in
      // metres.
      const float across = std::fabs(dir.x * p.y - dir.y * p.x);
      on = along >= w.innerRadius && along <= w.outerRadius && across <= 0.5f * WireWidth;
    }
    if (on) {
      hit.field = true;
      hit.kind = FieldType::WIRE;
      return hit;
    }
  }
  if (r > DoubleOuter) return hit;  // the bare surround: 0 points
  hit.field = true;
  if (r <= BullRadius) {
    hit.kind = FieldType::BULLSEYE;
    hit.score = 50;
    return hit;
  }
  if (r <= OuterBullRadius) {
    hit.kind = FieldType::BULLSEYE;
    hit.score = 25;
    return hit;
  }
  // Sector: clockwise from the 20, whose centre is straight up.
  float fromTop = 90.0f - std::atan2(p.y, p.x) * 180.0f / kPi + 0.5f * kSectorDegrees;
  // The double fmod brings negative angles into 0 to 360. A point straight left has 90 - 180 + 9 =
  // -81, which becomes 279; 279 / 18 is 15.5, so sector 15, the 11.
  fromTop = std::fmod(std::fmod(fromTop, 360.0f) + 360.0f, 360.0f);
  const int sector = static_cast<int>(fromTop / kSectorDegrees) % 20;
  const int n = kSectorOrder[static_cast<std::size_t>(sector)];
  if (r <= TrebleInner) {
    // The kind stays at its default, SINGLE.
    hit.score = n;
  } else if (r <= TrebleOuter) {
    hit.kind = FieldType::TRIPLE;
    hit.score = 3 * n;
  } else if (r <= DoubleInner) {
    hit.score = n;
  } else {
    hit.kind = FieldType::DOUBLE;
    hit.score = 2 * n;
  }
  return hit;
}
