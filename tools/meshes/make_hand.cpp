// Writes the 3D hand that holds the next dart, as Wavefront OBJ files:
//   Meshes/Hand/Palm, Thumb, Index, Middle, Ring and Little under the given
//   scenes folder.
// A right hand seen from behind, in metres: the palm is a rounded slab
// centred on the origin, its fingers point along +z. Each finger and the
// thumb is its own mesh with its root joint at its origin, so that the hand's
// animations bend it by turning its object (about x: toward -y).
// Usage: make_hand <scenes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ObjMesh.h"

namespace {

using tools::kPi;
using tools::Obj;
using tools::V3;

V3 Normalized(V3 a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 0, 1};
}

// A grid of rings x sides vertices joined into quads. Faces wind
// counter-clockwise seen from outside (left-handed: x right, y up, z forward).
void Stitch(Obj& o, int rings, int sides) {
  const int row = sides + 1;
  for (int i = 0; i + 1 < rings; ++i)
    for (int s = 0; s < sides; ++s) {
      const int a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      o.f.push_back({a, c, d, b});
    }
}

// A finger: a tapered capsule from its root joint at the origin out to
// `length` along +z, radius `r0` at the root and `r1` at the tip, slightly
// flattened (the nail side up).
Obj Finger(double length, double r0, double r1) {
  Obj o;
  const int sides = 14, cap = 5;
  // Profile from the back cap over the body to the front cap: (z, radius, normal z share).
  std::vector<std::pair<double, double>> profile;  // (z, radius)
  std::vector<double> nz;
  for (int i = 0; i <= cap; ++i) {  // back hemisphere
    const double a = kPi / 2 * (1.0 - static_cast<double>(i) / cap);
    profile.push_back({-r0 * std::sin(a), r0 * std::cos(a)});
    nz.push_back(-std::sin(a));
  }
  for (int i = 1; i < 6; ++i) {  // the body, tapering
    const double k = i / 6.0;
    profile.push_back({length * k, r0 + (r1 - r0) * k});
    nz.push_back(0.0);
  }
  for (int i = 0; i <= cap; ++i) {  // front hemisphere
    const double a = kPi / 2 * static_cast<double>(i) / cap;
    profile.push_back({length + r1 * std::sin(a), r1 * std::cos(a)});
    nz.push_back(std::sin(a));
  }
  const int rings = static_cast<int>(profile.size());
  for (int i = 0; i < rings; ++i)
    for (int s = 0; s <= sides; ++s) {
      const double a = 2.0 * kPi * s / sides;
      const double c = std::cos(a), sn = std::sin(a);
      const double r = profile[i].second;
      const double flat = 0.85;  // a little flatter top to bottom
      const double side = std::sqrt(std::max(0.0, 1.0 - nz[i] * nz[i]));
      o.Add({r * c, r * sn * flat, profile[i].first}, Normalized({side * c, side * sn / flat, nz[i]}),
            static_cast<double>(s) / sides, static_cast<double>(i) / (rings - 1));
    }
  Stitch(o, rings, sides);
  return o;
}

// The palm: a rounded slab (a superellipsoid) of half-sizes hx, hy, hz.
Obj Palm(double hx, double hy, double hz) {
  Obj o;
  const int rings = 18, sides = 28;
  const double e = 0.35;  // squareness: 1 is an ellipsoid, smaller is boxier
  auto spow = [](double v, double p) { return (v < 0 ? -1.0 : 1.0) * std::pow(std::abs(v), p); };
  for (int i = 0; i < rings; ++i) {
    const double phi = -kPi / 2 + kPi * i / (rings - 1);  // from the back (-z) to the front (+z)
    for (int s = 0; s <= sides; ++s) {
      const double th = 2.0 * kPi * s / sides;
      const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(th), st = std::sin(th);
      const V3 p{hx * spow(cp, e) * spow(ct, e), hy * spow(cp, e) * spow(st, e), hz * spow(sp, e)};
      const V3 nrm = Normalized({spow(cp, 2 - e) * spow(ct, 2 - e) / hx, spow(cp, 2 - e) * spow(st, 2 - e) / hy,
                                 spow(sp, 2 - e) / hz});
      o.Add(p, nrm, static_cast<double>(s) / sides, static_cast<double>(i) / (rings - 1));
    }
  }
  Stitch(o, rings, sides);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hand <scenes>\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Meshes" / "Hand";
  std::filesystem::create_directories(dir);
  struct Part {
    const char* name;
    Obj mesh;
  };
  const Part parts[] = {
      {"Palm", Palm(0.042, 0.013, 0.046)},
      {"Thumb", Finger(0.052, 0.0105, 0.0085)},
      {"Index", Finger(0.068, 0.0088, 0.0072)},
      {"Middle", Finger(0.074, 0.0090, 0.0074)},
      {"Ring", Finger(0.068, 0.0086, 0.0070)},
      {"Little", Finger(0.054, 0.0078, 0.0064)},
  };
  for (const Part& p : parts) {
    const std::filesystem::path file = dir / (std::string(p.name) + ".obj");
    if (!p.mesh.Write(file, std::string("hand: ") + p.name + " (metres; fingers along +z)")) {
      std::fprintf(stderr, "make_hand: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::printf("make_hand: wrote %zu meshes to %s\n", std::size(parts), dir.c_str());
  return 0;
}
