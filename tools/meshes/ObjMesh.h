#pragma once
// A mesh as the mesh tools build it, and its writing as a Wavefront OBJ file
// (positions, texture coordinates and normals sharing one index per vertex).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace tools {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
  double x, y, z;
};

struct Obj {
  std::vector<V3> v, n;
  std::vector<std::pair<double, double>> t;
  std::vector<std::vector<int>> f;  // vertex indices (0-based), same index for v, vt, vn

  int Add(V3 p, V3 normal, double u, double w) {
    v.push_back(p);
    n.push_back(normal);
    t.push_back({u, w});
    return static_cast<int>(v.size()) - 1;
  }
  // Writes the file with `what` as its first comment line.
  bool Write(const std::filesystem::path& file, const std::string& what) const {
    std::ofstream out(file);
    if (!out) return false;
    out << "# " << what << "\n";
    char line[160];
    for (const V3& p : v) {
      std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
      out << line;
    }
    for (const auto& uv : t) {
      std::snprintf(line, sizeof line, "vt %.4f %.4f\n", uv.first, uv.second);
      out << line;
    }
    for (const V3& p : n) {
      std::snprintf(line, sizeof line, "vn %.5f %.5f %.5f\n", p.x, p.y, p.z);
      out << line;
    }
    for (const auto& face : f) {
      out << "f";
      for (int i : face) out << ' ' << i + 1 << '/' << i + 1 << '/' << i + 1;
      out << '\n';
    }
    return static_cast<bool>(out);
  }
};

}  // namespace tools
