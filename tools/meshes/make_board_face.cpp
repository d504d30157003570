// Paints the dartboard's face into one picture, scenes/Textures/Board/Face.png:
// the fields in their colours times the sisal fibres, the spider, the
// number ring with its numbers and the frame, exactly as the board builder's
// face meshes lay them (the same meshes, drawn here with 4x4 samples a
// texel). The game draws the face as one disc with this picture, while the
// field meshes stay as the aim ray's colliders and the highlights.
//
// The picture spans the frame's square: texel column 0 is board x = -FrameRadius,
// row 0 (the top) is y = +FrameRadius. Usage: make_board_face [SCENES_DIR] [SIDE]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/SceneLoader.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "play/DartBoardBuilder.h"
#include "play/PlayTypes.h"

#include <nlohmann/json.hpp>

namespace {

using engine::vec2;
using engine::vec3;

constexpr int kSamples = 4;  // per texel and axis
constexpr long kStep = 4;    // the picture's levels of each colour: 0, 4, 8, ... 252, 255

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// The sisal picture, repeating and bilinearly filtered, as the renderer samples it.
Rgb Sample(const engine::Texture& t, vec2 uv) {
  const int w = t.width(), h = t.height();
  const float x = uv.x * static_cast<float>(w) - 0.5f, y = uv.y * static_cast<float>(h) - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float ax = x - fx, ay = y - fy;
  Rgb out;
  for (int k = 0; k < 4; ++k) {
    const int dx = k & 1, dy = k >> 1;
    int px = (static_cast<int>(fx) + dx) % w, py = (static_cast<int>(fy) + dy) % h;
    if (px < 0) px += w;
    if (py < 0) py += h;
    // Texture rows are stored top first; v = 0 is the bottom row.
    const auto i = (static_cast<std::size_t>(h - 1 - py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4;
    const float weight = (dx ? ax : 1 - ax) * (dy ? ay : 1 - ay);
    out.r += weight * t.pixels()[i] / 255.0f;
    out.g += weight * t.pixels()[i + 1] / 255.0f;
    out.b += weight * t.pixels()[i + 2] / 255.0f;
  }
  return out;
}

struct Layer {
  float depth = 0;  // board-local z: larger lies farther back
  const engine::Mesh* mesh = nullptr;
  const engine::Material* material = nullptr;
};

class Painter {
 public:
  Painter(int side, float radius) : side_(side * kSamples), radius_(radius), samples_(static_cast<std::size_t>(side_) * side_) {}

  void Fill(Rgb c) { std::fill(samples_.begin(), samples_.end(), c); }

  // Every triangle of the layer's mesh, in its material's colour times its texture.
  void Draw(const Layer& layer) {
    const engine::Mesh& m = *layer.mesh;
    const engine::Material& mat = *layer.material;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
      vec2 p[3], uv[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = ToSample(vec2(m.positions[i[k]]));
        uv[k] = m.uvs.empty() ? vec2(0.0f) : m.uvs[i[k]] * mat.mainTextureScale + mat.mainTextureOffset;
      }
      Triangle(p, uv, mat);
    }
  }

  // The texels (RGB), each the mean of its samples; rows top first. Kept to
  // even levels: the fibres' finest shades are invisible and cost half the file.
  std::vector<unsigned char> Texels() const {
    const int side = side_ / kSamples;
    std::vector<unsigned char> out(static_cast<std::size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        Rgb sum;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const Rgb& s = samples_[static_cast<std::size_t>(y * kSamples + sy) * side_ + x * kSamples + sx];
            sum.r += s.r, sum.g += s.g, sum.b += s.b;
          }
        const float n = kSamples * kSamples;
        unsigned char* o = &out[(static_cast<std::size_t>(y) * side + x) * 3];
        o[0] = Byte(sum.r / n), o[1] = Byte(sum.g / n), o[2] = Byte(sum.b / n);
      }
    return out;
  }

 private:
  static unsigned char Byte(float v) {
    const long level = std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f / kStep) * kStep;
    return static_cast<unsigned char>(std::min(level, 255L));
  }

  // Board metres to sample coordinates (x right, y down from the top row).
  vec2 ToSample(vec2 board) const {
    const float s = static_cast<float>(side_) / (2.0f * radius_);
    return {(board.x + radius_) * s, (radius_ - board.y) * s};
  }

  void Triangle(const vec2 (&p)[3], const vec2 (&uv)[3], const engine::Material& mat) {
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::abs(area) < 1e-12f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    const engine::Texture* tex = mat.mainTexture.get();
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        // Barycentric weights; a sample on an edge belongs to the triangle, as neighbours share it.
        const float w0 = ((p[1].x - q.x) * (p[2].y - q.y) - (p[2].x - q.x) * (p[1].y - q.y)) / area;
        const float w1 = ((p[2].x - q.x) * (p[0].y - q.y) - (p[0].x - q.x) * (p[2].y - q.y)) / area;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        Rgb c{mat.color.r, mat.color.g, mat.color.b};
        if (tex != nullptr && tex->width() > 0) {
          const Rgb s = Sample(*tex, uv[0] * w0 + uv[1] * w1 + uv[2] * w2);
          c = {c.r * s.r, c.g * s.g, c.b * s.b};
        }
        samples_[static_cast<std::size_t>(y) * side_ + x] = c;
      }
  }

  int side_;
  float radius_;
  std::vector<Rgb> samples_;
};

// An 8-bit RGB PNG. Written here rather than by stb_image_write: the "sub"
// filter on every row and zlib's best compression make the file 280 KB
// instead of 474 KB (the game's web build carries it in its first load).
bool WritePng(const std::filesystem::path& file, int side, const std::vector<unsigned char>& rgb) {
  const std::size_t row = static_cast<std::size_t>(side) * 3;
  std::vector<unsigned char> filtered;
  filtered.reserve((row + 1) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    const unsigned char* r = &rgb[static_cast<std::size_t>(y) * row];
    filtered.push_back(1);  // sub: each byte less the one 3 to its left
    for (std::size_t i = 0; i < row; ++i) filtered.push_back(static_cast<unsigned char>(r[i] - (i >= 3 ? r[i - 3] : 0)));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);

  std::ofstream out(file, std::ios::binary);
  const auto be32 = [&out](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  const auto chunk = [&](const char* type, const unsigned char* data, std::size_t size) {
    be32(static_cast<std::uint32_t>(size));
    out.write(type, 4);
    if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    be32(static_cast<std::uint32_t>(crc));
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  const auto s = static_cast<std::uint32_t>(side);
  const std::array<unsigned char, 13> header{static_cast<unsigned char>(s >> 24), static_cast<unsigned char>(s >> 16),
                                             static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s),
                                             static_cast<unsigned char>(s >> 24), static_cast<unsigned char>(s >> 16),
                                             static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s),
                                             8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunk("IHDR", header.data(), header.size());
  chunk("IDAT", packed.data(), packed.size());
  chunk("IEND", nullptr, 0);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path scenes = argc > 1 ? argv[1] : "scenes";
  const int side = argc > 2 ? std::atoi(argv[2]) : 1024;
  if (side < 16 || side > 4096) {
    std::fprintf(stderr, "make_board_face: SIDE must be 16..4096 texels\n");
    return 2;
  }
  // The board as the game's scene sets it up (its colours and fibres), built
  // with its face meshes: the picture it would draw with is left out.
  std::ifstream file(scenes / "DartsGame.json");
  const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
  nlohmann::json board;
  if (scene.is_object() && scene.contains("objects"))
    for (const auto& o : scene["objects"])
      if (o.value("name", "") == "Dartboard") board = o;
  if (board.is_null()) {
    std::fprintf(stderr, "make_board_face: %s/DartsGame.json has no \"Dartboard\"\n", scenes.string().c_str());
    return 1;
  }
  for (auto& b : board["behaviours"]) b.erase("FacePicture");
  engine::ManualClock clock;
  engine::WorldConfig config;
  config.dataDir = scenes;
  config.realClock = &clock;
  engine::World world(config);
  RegisterPlayTypes(world.types());
  const nlohmann::json mini = {{"objects", nlohmann::json::array({board})}};
  if (const engine::SceneLoadResult r = engine::SceneLoader::Load(world, mini.dump(), "Dartboard"); !r.ok) {
    std::fprintf(stderr, "make_board_face: %s\n", r.error.c_str());
    return 1;
  }
  engine::SceneObject* root = world.Find("Dartboard");
  const DartBoardBuilder* builder = root != nullptr ? root->Get<DartBoardBuilder>() : nullptr;
  engine::SceneObject* face = root != nullptr ? root->FindChild("BoardFace") : nullptr;
  if (builder == nullptr || face == nullptr) {
    std::fprintf(stderr, "make_board_face: the builder made no BoardFace\n");
    return 1;
  }
  std::vector<Layer> layers;
  for (std::size_t i = 0; i < face->ChildCount(); ++i) {
    const engine::SceneObject& part = *face->Child(i);
    const auto* r = part.Get<engine::MeshRenderer>();
    if (r == nullptr || !r->mesh() || !r->sharedMaterial()) continue;
    layers.push_back({part.transform().localPosition.z, r->mesh().get(), r->sharedMaterial().get()});
  }
  // Far to near, as the camera in front of the board sees them over each other.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.depth > b.depth; });

  const DartBoardBuilder& b = *builder;
  Painter painter(side, b.layout.FrameRadius);
  painter.Fill({b.FrameColor.r, b.FrameColor.g, b.FrameColor.b});  // outside the disc: never seen
  for (const Layer& l : layers) painter.Draw(l);

  const std::filesystem::path out = scenes / "Textures/Board/Face.png";
  if (!WritePng(out, side, painter.Texels())) {
    std::fprintf(stderr, "make_board_face: cannot write %s\n", out.string().c_str());
    return 1;
  }
  std::printf("make_board_face: wrote %s (%dx%d, %zu layers)\n", out.string().c_str(), side, side, layers.size());
  return 0;
}
