/*
 * Builds indexed triangle meshes, either from OBJ text or from a few sizes, and derives normals,
 * bounds and a consistency report from them. Loading reads the whole file, hands its text to the
 * parser and logs the message when that fails. The parser collects the OBJ lists separately and
 * merges each combination of position, texture and normal index into one output vertex, so the
 * output arrays run parallel and one index serves all three. Normals come from the file or, when
 * no corner names one, from the finished triangles.
 */
#include "engine/Mesh.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Number.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// Splits on spaces and tabs into `out` (cleared first; its room is reused line after line).
void Words(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // The test drops the empty piece left by trailing blanks, so each word has at least one
    // character and the parser may call front() on the first.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
}

// Infinities and NaN are refused as well, since one in a position would spread into normals and
// bounds.
bool ToFloat(std::string_view s, float& v) { return ParseFloat(s, v) && std::isfinite(v); }

bool ToInt(std::string_view s, long& v) {
  if (s.empty()) return false;
  // The number must fill the whole word: "12x" stops short of the end and is refused.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

// An OBJ index (1-based, or negative from the end) into 0-based; -1 when out of range.
long Resolve(long index, std::size_t count) {
  // With 8 entries, 8 and -1 both give 7, while 0, 9 and -9 give -1.
  const long n = static_cast<long>(count);
  const long i = index > 0 ? index - 1 : n + index;
  return (index == 0 || i < 0 || i >= n) ? -1 : i;
}

// A face corner: position, texture and normal index (-2 where the corner has none).
struct Corner {
  long p, t, n;
  bool operator==(const Corner&) const = default;
};
// Mixes the indices in turn, so their order matters; -2 just wraps to a large unsigned value. A
// collision costs time only, because operator== decides.
struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    std::uint64_t h = static_cast<std::uint64_t>(c.p) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(c.t) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(c.n) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, std::string name, std::string& error) {
  std::vector<vec3> v;
  std::vector<vec2> vt;
  std::vector<vec3> vn;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  // Each distinct corner becomes one vertex, numbered in the order first met.
  std::unordered_map<Corner, std::uint32_t, CornerHash> corners;
  corners.reserve(text.size() / 64);
  std::vector<std::string_view> w;
  std::vector<std::uint32_t> face;
  bool anyUv = false, anyNormal = false;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= admits a last line without a newline, after which pos is size + 1 and the loop ends.
  // Empty text counts as one blank line and gives an empty mesh.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // With CRLF line ends the '\r' would stick to the last word and make a face index unreadable.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Words(line, w);
    if (w.empty() || w[0].front() == '#') continue;
    auto fail = [&](std::string_view what) {
      error = "line " + std::to_string(lineNo) + ": " + std::string(what);
      return nullptr;
    };
    if (w[0] == "v" || w[0] == "vn") {
      vec3 p;
      if (w.size() < 4 || !ToFloat(w[1], p.x) || !ToFloat(w[2], p.y) || !ToFloat(w[3], p.z))
        return fail("expected three numbers");
      (w[0] == "v" ? v : vn).push_back(p);
    } else if (w[0] == "vt") {
      vec2 p;
      if (w.size() < 3 || !ToFloat(w[1], p.x) || !ToFloat(w[2], p.y)) return fail("expected two numbers");
      vt.push_back(p);
    } else if (w[0] == "f") {
      if (w.size() < 4) return fail("a face needs at least three corners");
      face.clear();
      for (std::size_t k = 1; k < w.size(); ++k) {
        // v, v/vt, v//vn or v/vt/vn
        std::string_view c = w[k];
        // Zero stands for "not given", as OBJ indices start at 1: "3//5" becomes {3, 0, 5}.
        long idx[3] = {0, 0, 0};
        for (int part = 0; part < 3; ++part) {
          const std::size_t slash = c.find('/');
          const std::string_view s = c.substr(0, slash);
          if (!s.empty() && !ToInt(s, idx[part])) return fail("bad face index");
          if (slash == std::string_view::npos) break;
          c.remove_prefix(slash + 1);
        }
        // Resolved against the lists as they stand at this line, so a face can only use entries
        // above it. The -2 keeps a part that is not given apart from -1, which is an error.
        const long pi = Resolve(idx[0], v.size());
        const long ti = idx[1] ? Resolve(idx[1], vt.size()) : -2;
        const long ni = idx[2] ? Resolve(idx[2], vn.size()) : -2;
        if (pi < 0 || ti == -1 || ni == -1) return fail("face index out of range");
        // The new vertex's number is the position count before the pushes below. All three arrays
        // must grow together, or later numbers would pick the wrong entries.
        const auto [it, isNew] = corners.try_emplace(Corner{pi, ti, ni}, static_cast<std::uint32_t>(mesh->positions.size()));
        if (isNew) {
          mesh->positions.push_back(v[static_cast<std::size_t>(pi)]);
          mesh->uvs.push_back(ti >= 0 ? vt[static_cast<std::size_t>(ti)] : vec2(0.0f));
          mesh->normals.push_back(ni >= 0 ? vn[static_cast<std::size_t>(ni)] : vec3(0.0f));
          anyUv = anyUv || ti >= 0;
          anyNormal = anyNormal || ni >= 0;
        }
        face.push_back(it->second);
      }
      // A fan around the first corner: four corners give (0, 1, 2) and (0, 2, 3), with the winding
      // kept. Convex polygons are sure to be covered correctly.
      for (std::size_t k = 1; k + 1 < face.size(); ++k)
        mesh->indices.insert(mesh->indices.end(), {face[0], face[k], face[k + 1]});
    }
    // Other lines (o, g, s, usemtl, mtllib, ...) carry nothing we use.
  }
  // Until here corners without a texture or normal index hold zeros as placeholders. They stay
  // only if some other corner had a real value.
  if (!anyUv) mesh->uvs.clear();
  if (!anyNormal) mesh->RecalculateNormals();
  else
    for (vec3& n : mesh->normals) n = SafeNormalize(n);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(const std::filesystem::path& file, Resources&) {
  auto text = Resources::ReadFile(file);
  // This text stands when the file gives no text; ParseObj overwrites it when it fails.
  std::string error = "cannot read the file";
  std::shared_ptr<Mesh> mesh = text ? ParseObj(*text, file.stem().string(), error) : nullptr;
  if (!mesh) Log::Error("Mesh \"" + file.string() + "\": " + error);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  const float x = width * 0.5f, y = height * 0.5f;
  m->positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
  m->normals.assign(4, vec3(0, 0, -1));
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

std::shared_ptr<Mesh> Mesh::Cube(float size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  const float h = size * 0.5f;
  const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face has four vertices of its own, because a shared corner would need three normals at
  // once.
  for (const vec3& n : normals) {
    // Axes across the face with cross(u, v) = -n: counter-clockwise seen from outside.
    const vec3 a = std::fabs(n.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    // The helper axis must not be parallel to n, or this product is zero and the face collapses.
    // For n = (0, 0, -1), u is +x and vAxis is +y.
    const vec3 u = glm::cross(n, a);
    const vec3 vAxis = glm::cross(u, n);
    const vec3 c = n * h;
    const auto base = static_cast<std::uint32_t>(m->positions.size());
    const vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const vec2& k : corner) {
      m->positions.push_back(c + (u * k.x + vAxis * k.y) * h);
      m->normals.push_back(n);
      m->uvs.push_back((k + 1.0f) * 0.5f);
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::RingSector(float innerRadius, float outerRadius, float startDegrees, float endDegrees,
                                       int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "RingSector";
  const int steps = std::max(segments, 1);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // From 0 to 90 degrees in 2 steps, the angles are 0, 45 and 90. An end below the start would
    // turn the winding over.
    const float a = glm::radians(startDegrees + (endDegrees - startDegrees) * t);
    const vec3 dir{std::cos(a), std::sin(a), 0.0f};
    m->positions.push_back(dir * innerRadius);
    m->positions.push_back(dir * outerRadius);
    m->uvs.push_back({t, 0.0f});
    m->uvs.push_back({t, 1.0f});
  }
  m->normals.assign(m->positions.size(), vec3(0, 0, -1));
  for (int i = 0; i < steps; ++i) {
    // Vertices alternate inner, outer, so step i starts at 2i: step 1 joins 2, 3, 4 and 5.
    const auto in0 = static_cast<std::uint32_t>(2 * i), out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
    m->indices.insert(m->indices.end(), {in0, out0, out1, in0, out1, in1});
  }
  return m;
}

std::string Mesh::Validate() const {
  // The first failed check is reported. Empty normals or uvs pass, as both are optional.
  if (indices.size() % 3 != 0) return "the index count is not a multiple of three";
  if (!normals.empty() && normals.size() != positions.size()) return "normals and positions differ in count";
  if (!uvs.empty() && uvs.size() != positions.size()) return "texture coordinates and positions differ in count";
  for (std::uint32_t i : indices)
    if (i >= positions.size()) return "an index is out of range";
  return "";
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), vec3(0.0f));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Counter-clockwise front faces in a left-handed frame: the front normal is
    // the reverse of the right-handed cross product.
    const vec3 n = -glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The product's length is twice the triangle's area, so adding it unnormalised gives large
    // triangles more weight. Vertices in no triangle keep a zero normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (vec3& n : normals) n = SafeNormalize(n);
}

Bounds Mesh::CalculateBounds() const {
  if (positions.empty()) return {};
  // Starts at a real vertex, because a zero box would always pull the origin in.
  Bounds b{positions[0], positions[0]};
  for (const vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace engine
