// Writes the 3D hand that holds the next dart:
//   Meshes/Hand/Palm, Thumb, Index, Middle, Ring and Little (Wavefront OBJ)
//   Animations/HandHold, HandRelease and HandTransLaunch (the hand's clips)
// under the given scenes folder.
// A right hand seen from behind, in metres: the palm is a rounded slab with
// the wrist behind it, centred on the origin, its fingers point along +z.
// Each finger and the thumb is its own mesh with its root joint at its
// origin, jointed in three parts with a relaxed curl, so that the hand's
// clips bend it by turning its object (about x: toward -y). Lean, for a
// software renderer: about 1,300 triangles in all.
// Usage: make_hand <scenes>
#include <algorithm>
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

V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Normalized(V3 a) {
  const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 0, 1};
}
double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A grid of rings x (sides + 1) vertices joined into quads. Faces wind
// counter-clockwise seen from outside (left-handed: x right, y up, z forward).
void Stitch(Obj& o, int first, int rings, int sides) {
  const int row = sides + 1;
  for (int i = 0; i + 1 < rings; ++i)
    for (int s = 0; s < sides; ++s) {
      const int a = first + i * row + s, b = a + 1, c = a + row, d = c + 1;
      o.f.push_back({a, c, d, b});
    }
}

// One ring of a tube: centre c, axes x (side) and u (nail side), radius r,
// the nail side flattened by `flat`; `lean` tilts the normals forward (caps).
void Ring(Obj& o, V3 c, V3 u, V3 d, double r, double flat, double lean, int sides, double v) {
  const V3 x{1, 0, 0};
  const double side = std::sqrt(std::max(0.0, 1.0 - lean * lean));
  for (int s = 0; s <= sides; ++s) {
    const double a = 2.0 * kPi * s / sides;
    const double ca = std::cos(a), sa = std::sin(a);
    const V3 p = Add(c, Add(Scale(x, r * ca), Scale(u, r * sa * flat)));
    const V3 n = Normalized(Add(Scale(Add(Scale(x, ca), Scale(u, sa / flat)), side), Scale(d, lean)));
    o.Add(p, n, static_cast<double>(s) / sides, v);
  }
}

// A finger of three parts (lengths in `bones`, from the root joint at the
// origin along +z), bent toward -y by `curl` degrees at each of its two
// inner joints, radius r0 at the root tapering to r1 at the tip, the nail
// side a little flatter, the knuckles a little thicker. The root end reaches
// back by r0 into the palm; the tip is rounded.
Obj Finger(const double (&bones)[3], double r0, double r1, double curl) {
  Obj o;
  const int sides = 8;
  const double length = bones[0] + bones[1] + bones[2];
  const double joints[2] = {bones[0], bones[0] + bones[1]};
  const double bend = curl * kPi / 180.0;
  // Walk the bent centre line in small steps and keep rings at chosen distances.
  std::vector<double> at{-r0, 0.0};
  for (int i = 1; i <= 8; ++i) at.push_back(length * i / 8.0);
  std::vector<V3> centre, dir;
  {
    V3 p{0, 0, -r0};
    double walked = -r0;
    const double step = 0.0005;
    std::size_t next = 0;
    while (next < at.size()) {
      const double th = bend * (Smooth(joints[0] - 0.006, joints[0] + 0.006, walked) +
                                Smooth(joints[1] - 0.005, joints[1] + 0.005, walked));
      const V3 d{0, -std::sin(th), std::cos(th)};
      if (walked >= at[next] - 1e-9) {
        centre.push_back(p);
        dir.push_back(d);
        ++next;
        continue;
      }
      p = Add(p, Scale(d, step));
      walked += step;
    }
  }
  const double flat = 0.82;
  int rings = 0;
  for (std::size_t i = 0; i < at.size(); ++i) {
    const double k = std::clamp(at[i] / length, 0.0, 1.0);
    double r = r0 + (r1 - r0) * k;
    for (double j : joints) r *= 1.0 + 0.07 * std::exp(-std::pow((at[i] - j) / 0.006, 2));  // knuckles
    const V3 d = dir[i];
    const V3 u{0, d.z, -d.y};
    Ring(o, centre[i], u, d, r, flat, 0.0, sides, static_cast<double>(i) / static_cast<double>(at.size()));
    ++rings;
  }
  // The rounded tip: three more rings closing to a point.
  const V3 tip = centre.back(), d = dir.back(), u{0, d.z, -d.y};
  for (int i = 1; i <= 3; ++i) {
    const double a = kPi / 2 * i / 3.0;
    const double r = r1 * std::cos(a);
    Ring(o, Add(tip, Scale(d, r1 * std::sin(a))), u, d, std::max(r, 1e-5), flat, std::sin(a), sides, 1.0);
    ++rings;
  }
  Stitch(o, 0, rings, sides);
  return o;
}

// The palm: a rounded slab (a superellipsoid) of half-sizes hx, hy, hz,
// narrower toward the wrist, with the wrist as a short tube behind it.
Obj Palm(double hx, double hy, double hz) {
  Obj o;
  const int rings = 12, sides = 16;
  const double e = 0.6;  // squareness: 1 is an ellipsoid, smaller is boxier
  auto spow = [](double v, double p) { return (v < 0 ? -1.0 : 1.0) * std::pow(std::abs(v), p); };
  for (int i = 0; i < rings; ++i) {
    const double phi = -kPi / 2 + kPi * i / (rings - 1);  // from the back (-z) to the front (+z)
    for (int s = 0; s <= sides; ++s) {
      const double th = 2.0 * kPi * s / sides;
      const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(th), st = std::sin(th);
      const double narrow = 0.86 + 0.14 * (sp + 1) / 2;  // the wrist end is narrower
      const double arch = 0.004 * cp * std::max(0.0, st);  // the back of the hand rises toward its middle
      const V3 p{hx * narrow * spow(cp, e) * spow(ct, e), hy * spow(cp, e) * spow(st, e) + arch, hz * spow(sp, e)};
      const V3 nrm = Normalized({spow(cp, 2 - e) * spow(ct, 2 - e) / (hx * narrow),
                                 spow(cp, 2 - e) * spow(st, 2 - e) / hy, spow(sp, 2 - e) / hz});
      o.Add(p, nrm, static_cast<double>(s) / sides, static_cast<double>(i) / (rings - 1) * 0.7);
    }
  }
  Stitch(o, 0, rings, sides);
  // The wrist: from inside the palm's back out and down, widening a little.
  const int first = static_cast<int>(o.v.size());
  const int wristRings = 4, wristSides = 12;
  for (int i = 0; i < wristRings; ++i) {
    const double k = static_cast<double>(i) / (wristRings - 1);
    const V3 c{0.0, -0.004 - 0.012 * k, -hz * 0.6 - 0.07 * k};
    const V3 d = Normalized({0, -0.17, -1});
    const V3 u{0, -d.z, d.y};  // up, square to the wrist's line
    Ring(o, c, u, d, hx * 0.62 + 0.003 * k, 0.7, 0.0, wristSides, 0.7 + 0.3 * k);
  }
  // Wound from the palm outwards, its faces look inward: turn them.
  const std::size_t before = o.f.size();
  Stitch(o, first, wristRings, wristSides);
  for (std::size_t i = before; i < o.f.size(); ++i) std::reverse(o.f[i].begin(), o.f[i].end());
  return o;
}

std::size_t Triangles(const Obj& o) {
  std::size_t n = 0;
  for (const auto& f : o.f) n += f.size() - 2;
  return n;
}

// ---- the clips ------------------------------------------------------------

struct Pose {  // degrees about x, y and z of each finger object
  double thumb[3], index[3], middle[3], ring[3], little[3];
};

// Holding: thumb and index pinch the dart's barrel, the middle finger rests
// under it, ring and little finger curl into the palm.
constexpr Pose kHold{{16, 6, 0}, {26, -8, 0}, {44, -2, 3}, {70, 0, 6}, {78, 0, 10}};
// Let go: thumb, index and middle finger open after the dart; ring and
// little finger stay curled.
constexpr Pose kOpen{{6, -2, 0}, {4, -4, 0}, {20, -1, 2}, {56, 0, 5}, {64, 0, 9}};

std::string Num(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

std::string Vec(const double (&v)[3]) {
  char s[96];
  std::snprintf(s, sizeof s, "[%g, %g, %g]", v[0], v[1], v[2]);
  return s;
}

// A clip that turns every finger from pose a to pose b over `seconds`
// (a single key at b when seconds is 0).
std::string FingerClip(const Pose& a, const Pose& b, double seconds, bool loop) {
  const char* names[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
  const double(*from[])[3] = {&a.thumb, &a.index, &a.middle, &a.ring, &a.little};
  const double(*to[])[3] = {&b.thumb, &b.index, &b.middle, &b.ring, &b.little};
  std::string j = "{\n  \"length\": " + Num(seconds > 0 ? seconds : 1.0) +
                  ",\n  \"loop\": " + (loop ? "true" : "false") + ",\n  \"curves\": [\n";
  for (int i = 0; i < 5; ++i) {
    j += std::string("    {\"path\": \"") + names[i] + "\", \"property\": \"rotation\", \"keys\": [";
    if (seconds > 0) {
      // Eased: a key in the middle at three quarters of the way.
      double mid[3];
      for (int k = 0; k < 3; ++k) mid[k] = (*from[i])[k] + 0.75 * ((*to[i])[k] - (*from[i])[k]);
      j += "{\"time\": 0, \"value\": " + Vec(*from[i]) + "}, {\"time\": " + Num(seconds / 2) +
           ", \"value\": " + Vec(mid) + "}, {\"time\": " + Num(seconds) + ", \"value\": " + Vec(*to[i]) + "}";
    } else {
      j += "{\"time\": 0, \"value\": " + Vec(*to[i]) + "}";
    }
    j += std::string("]}") + (i < 4 ? "," : "") + "\n";
  }
  return j + "  ]\n}\n";
}

// The follow-through of a throw on the whole hand: it eases forward toward
// the board and tips its fingers down after the dart, then settles back. No
// key jumps: every move starts and ends at rest.
std::string LaunchClip() {
  struct Key {
    double t, y, z, pitch;
  };
  const Key keys[] = {{0, 0, 0, 0},          {0.04, 0.002, 0.012, 4},  {0.09, 0.003, 0.026, 9},
                      {0.16, 0.002, 0.02, 7}, {0.26, 0.001, 0.008, 3}, {0.4, 0, 0, 0}};
  std::string pos, rot;
  char s[128];
  for (const Key& k : keys) {
    std::snprintf(s, sizeof s, "%s{\"time\": %g, \"value\": [0, %g, %g]}", pos.empty() ? "" : ", ", k.t, k.y, k.z);
    pos += s;
    std::snprintf(s, sizeof s, "%s{\"time\": %g, \"value\": [%g, 0, 0]}", rot.empty() ? "" : ", ", k.t, k.pitch);
    rot += s;
  }
  return "{\n  \"length\": 0.4,\n  \"loop\": false,\n  \"curves\": [\n"
         "    {\"path\": \"HandModel\", \"property\": \"position\", \"keys\": [" +
         pos + "]},\n    {\"path\": \"HandModel\", \"property\": \"rotation\", \"keys\": [" + rot + "]}\n  ]\n}\n";
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hand <scenes>\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Meshes" / "Hand";
  const std::filesystem::path clips = std::filesystem::path(argv[1]) / "Animations";
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(clips);
  struct Part {
    const char* name;
    Obj mesh;
  };
  const Part parts[] = {
      {"Palm", Palm(0.036, 0.0125, 0.040)},
      {"Thumb", Finger({0.026, 0.020, 0.018}, 0.0105, 0.0082, 14)},
      {"Index", Finger({0.036, 0.022, 0.019}, 0.0088, 0.0068, 24)},
      {"Middle", Finger({0.040, 0.025, 0.020}, 0.0090, 0.0070, 24)},
      {"Ring", Finger({0.037, 0.023, 0.019}, 0.0085, 0.0066, 24)},
      {"Little", Finger({0.029, 0.018, 0.017}, 0.0076, 0.0060, 24)},
  };
  std::size_t triangles = 0;
  for (const Part& p : parts) {
    const std::filesystem::path file = dir / (std::string(p.name) + ".obj");
    if (!p.mesh.Write(file, std::string("hand: ") + p.name + " (metres; fingers along +z)")) {
      std::fprintf(stderr, "make_hand: cannot write %s\n", file.c_str());
      return 1;
    }
    triangles += Triangles(p.mesh);
  }
  // The holding pose opens in 0.08 s (release) and closes in 0.1 s (the
  // holding state begins open), so the fingers never snap.
  const bool ok = WriteText(clips / "HandHold.json", FingerClip(kOpen, kHold, 0.1, false)) &&
                  WriteText(clips / "HandRelease.json", FingerClip(kHold, kOpen, 0.08, false)) &&
                  WriteText(clips / "HandTransLaunch.json", LaunchClip());
  if (!ok) {
    std::fprintf(stderr, "make_hand: cannot write the clips in %s\n", clips.c_str());
    return 1;
  }
  std::printf("make_hand: wrote %zu meshes (%zu triangles) to %s and 3 clips to %s\n", std::size(parts), triangles,
              dir.c_str(), clips.c_str());
  return 0;
}
