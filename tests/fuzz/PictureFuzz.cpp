// libFuzzer target of the picture reader (PNG): any bytes give a picture of
// at most 8192 pixels a side whose pixels fill it, or none with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink(nullptr);
    return true;
  }();
  (void)quiet;
  const auto file = fuzz::WriteInput("Picture.png", data, size);
  engine::Resources resources(fuzz::DataDir());
  const auto texture = engine::Texture::Load(file, resources);
  if (!texture) return 0;
  const int w = texture->width(), h = texture->height();
  if (w < 1 || h < 1 || w > engine::Texture::kMaxSide || h > engine::Texture::kMaxSide) std::abort();
  if (texture->pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u) std::abort();
  return 0;
}
