#include "engine/Texture.h"

// stb_image in this file only, with its functions kept private to it (the
// desktop layer has its own copy).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "engine/Log.h"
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
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                        static_cast<int>(bytes->size()), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture: \"" + file.string() + "\" is not a readable PNG (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  stbi_image_free(data);
  return Create(file.stem().string(), w, h, std::move(pixels));
}

}  // namespace engine
