// Writes the dart's meshes as Wavefront OBJ files:
//   Meshes/Dart/Point, Barrel, Shaft and Flight under the given scenes folder.
// A dart is 150 mm long, its tip 8 mm in front of the origin along +z (so
// a dart placed at a hit point sinks into the board), its body along -z.
// Usage: make_meshes <scenes>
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

// A surface of revolution around the z axis through the profile (z, radius),
// listed from the tip backwards. Faces wind counter-clockwise seen from
// outside (left-handed: x right, y up, z forward).
Obj Lathe(const std::vector<std::pair<double, double>>& profile, int sides) {
  Obj o;
  const auto rings = profile.size();
  for (std::size_t i = 0; i < rings; ++i) {
    // Normal of the profile at this ring, from its neighbours.
    const auto& prev = profile[i == 0 ? 0 : i - 1];
    const auto& next = profile[i + 1 < rings ? i + 1 : i];
    const double dz = next.first - prev.first, dr = next.second - prev.second;
    const double len = std::hypot(dz, dr);
    // The profile runs towards -z, so (dr, -dz) points away from the axis.
    const double nr = len > 0 ? -dz / len : 1.0, nz = len > 0 ? dr / len : 0.0;
    for (int s = 0; s <= sides; ++s) {
      const double a = 2.0 * kPi * s / sides;
      const double c = std::cos(a), sn = std::sin(a);
      const double r = profile[i].second;
      o.Add({r * c, r * sn, profile[i].first}, {nr * c, nr * sn, nz},
            static_cast<double>(s) / sides, static_cast<double>(i) / static_cast<double>(rings - 1));
    }
  }
  const int row = sides + 1;
  // A ring on the axis (the tip, the shaft's end cap) has all its corners in
  // one point: the band's triangles with two corners there are left out.
  for (std::size_t i = 0; i + 1 < rings; ++i)
    for (int s = 0; s < sides; ++s) {
      const int a = static_cast<int>(i) * row + s, b = a + 1, c = a + row, d = c + 1;
      if (profile[i + 1].second > 0.0) o.f.push_back({a, d, c});
      if (profile[i].second > 0.0) o.f.push_back({a, b, d});
    }
  return o;
}

// Four fins in a cross, each a flat six-sided blade, both sides.
Obj Flight() {
  Obj o;
  // Blade outline in (out from the shaft, z), a standard flight's shape.
  const std::vector<std::pair<double, double>> outline{
      {0.0, -0.112}, {0.010, -0.118}, {0.019, -0.134}, {0.019, -0.150}, {0.0, -0.150}};
  for (int fin = 0; fin < 4; ++fin) {
    const double a = kPi / 2.0 * fin;
    const double c = std::cos(a), s = std::sin(a);
    for (int side = 0; side < 2; ++side) {
      const V3 normal{-s * (side ? -1 : 1), c * (side ? -1 : 1), 0};
      std::vector<int> idx;
      for (const auto& [out, z] : outline) idx.push_back(o.Add({out * c, out * s, z}, normal, out / 0.019, (z + 0.150) / 0.038));
      // Fan over the convex outline; the back side winds the other way.
      for (std::size_t k = 1; k + 1 < idx.size(); ++k) {
        if (side == 0)
          o.f.push_back({idx[0], idx[k + 1], idx[k]});
        else
          o.f.push_back({idx[0], idx[k], idx[k + 1]});
      }
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_meshes <scenes folder>\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Meshes" / "Dart";
  std::filesystem::create_directories(dir);
  const double tip = 0.008;  // in front of the origin: sunk into the board
  // Few sides: from the throw line a landed dart is a few dozen pixels, and
  // each tiny triangle costs a software renderer a whole block of pixels; the
  // smooth normals keep the round look, the profile keeps the silhouette.
  const Obj point = Lathe({{tip, 0.0}, {tip - 0.004, 0.0009}, {tip - 0.030, 0.0012}, {tip - 0.032, 0.0014}}, 6);
  // The barrel: a torpedo of tungsten with grip rings.
  std::vector<std::pair<double, double>> barrel{{tip - 0.032, 0.0014}, {tip - 0.034, 0.0030}};
  for (int ring = 0; ring < 6; ++ring) {
    const double z = tip - 0.040 - ring * 0.0055;
    barrel.push_back({z, 0.0036});
    barrel.push_back({z - 0.0015, 0.0032});
    barrel.push_back({z - 0.0030, 0.0036});
  }
  barrel.push_back({tip - 0.078, 0.0030});
  barrel.push_back({tip - 0.082, 0.0022});
  const Obj barrelMesh = Lathe(barrel, 8);
  const Obj shaft = Lathe({{tip - 0.082, 0.0022}, {tip - 0.086, 0.0021}, {-0.118, 0.0019}, {-0.150, 0.0017},
                           {-0.150, 0.0}},
                          6);
  const std::string axes = " (metres; tip along +z)";
  bool ok = point.Write(dir / "Point.obj", "dart point" + axes) &&
            barrelMesh.Write(dir / "Barrel.obj", "dart barrel" + axes) &&
            shaft.Write(dir / "Shaft.obj", "dart shaft" + axes) && Flight().Write(dir / "Flight.obj", "dart flight" + axes);
  if (!ok) {
    std::fprintf(stderr, "make_meshes: cannot write under %s\n", dir.string().c_str());
    return 1;
  }
  std::printf("make_meshes: dart meshes written to %s\n", dir.string().c_str());
  return 0;
}
