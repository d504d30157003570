#include "engine/Texture.h"

// stb_image in this file only, with its functions kept private to it (the
// desktop layer has its own copy).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <limits>

#include "engine/Log.h"
#include "engine/PngCheck.h"
#include "engine/Resources.h"

namespace engine {

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  t->name_ = std::move(name);
  t->width_ = std::max(width, 0);
  t->height_ = std::max(height, 0);
  t->pixels_ = std::move(rgba);
  t->pixels_.resize(static_cast<std::size_t>(t->width_) * static_cast<std::size_t>(t->height_) * 4u, 0);
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, Resources&) {
  auto bytes = Resources::ReadFile(file);
  if (!bytes) {
    Log::Error("Texture: cannot read \"" + file.string() + "\"");
    return nullptr;
  }
  const auto* png = reinterpret_cast<const stbi_uc*>(bytes->data());
  if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Texture: \"" + file.string() + "\" is too large a file for a picture");
    return nullptr;
  }
  const int size = static_cast<int>(bytes->size());
  if (const std::string fault = PngChunkFault(*bytes); !fault.empty()) {
    Log::Error("Texture: \"" + file.string() + "\" is not a readable PNG (" + fault + ")");
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  // The header first: a picture too large to draw is refused before it is decoded.
  if (stbi_info_from_memory(png, size, &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
    Log::Error("Texture: \"" + file.string() + "\" is " + std::to_string(w) + "x" + std::to_string(h) +
               " pixels; a picture may have at most " + std::to_string(kMaxSide) + " a side");
    return nullptr;
  }
  stbi__g_failure_reason = nullptr;  // a reason left from an earlier picture would mislead
  stbi_uc* data = stbi_load_from_memory(png, size, &w, &h, &n, 4);
  if (!data) {
    // stb_image does not give a reason for every fault.
    const char* reason = stbi_failure_reason();
    Log::Error("Texture: \"" + file.string() + "\" is not a readable PNG (" +
               (reason ? reason : "corrupt data") + ")");
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  stbi_image_free(data);
  return Create(file.stem().string(), w, h, std::move(pixels));
}

}  // namespace engine
