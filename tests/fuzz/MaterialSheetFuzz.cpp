// libFuzzer target of the material and sprite-sheet readers: any text read
// as a material gives one with finite colours and offsets, or none; read as
// a sprite sheet (beside a real picture) it gives sprites inside the picture,
// or none. Either way a message explains what was left out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Resources.h"
#include "engine/SpriteSheet.h"

namespace {

// The sheet's picture: tests/engine/data/Textures/Stripes.png.
constexpr std::uint8_t kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00,
    0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0xa0, 0xf1, 0xff,
    0x03, 0x00, 0x07, 0x29, 0x0f, 0xf1, 0xb3, 0xf3, 0x35, 0x5a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::SetSink(nullptr);
    fuzz::WriteInput("Sheet.png", kPicture, sizeof kPicture);
    return true;
  }();
  (void)ready;
  {
    const auto file = fuzz::WriteInput("Material.json", data, size);
    engine::Resources resources(fuzz::DataDir());
    if (const auto m = engine::Material::Load(file, resources)) {
      const engine::Color c = m->color;
      if (!Finite(c.r) || !Finite(c.g) || !Finite(c.b) || !Finite(c.a)) std::abort();
      if (!Finite(m->mainTextureOffset.x) || !Finite(m->mainTextureOffset.y)) std::abort();
      if (!Finite(m->mainTextureScale.x) || !Finite(m->mainTextureScale.y)) std::abort();
    }
  }
  const auto file = fuzz::WriteInput("Sheet.json", data, size);
  engine::Resources resources(fuzz::DataDir());
  if (const auto sheet = engine::SpriteSheet::Load(file, resources)) {
    const auto& picture = *sheet->texture();
    for (const auto& sprite : sheet->sprites()) {
      const engine::PixelRect r = sprite->rect();
      if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > picture.width() || r.y + r.h > picture.height())
        std::abort();
    }
  }
  return 0;
}
