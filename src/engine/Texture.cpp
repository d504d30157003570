#include "engine/Texture.h"

// stb_image in this file only, with its functions kept private to it (the
// desktop layer has its own copy).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <limits>
#include <optional>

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

namespace {

// The pixels of a PNG already checked, or none and a log line.
std::optional<std::vector<std::uint8_t>> DecodePng(const std::string& bytes, const std::filesystem::path& file,
                                                   int& w, int& h) {
  const auto* png = reinterpret_cast<const stbi_uc*>(bytes.data());
  int n = 0;
  stbi__g_failure_reason = nullptr;  // a reason left from an earlier picture would mislead
  stbi_uc* data = stbi_load_from_memory(png, static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    // stb_image does not give a reason for every fault.
    const char* reason = stbi_failure_reason();
    Log::Error("Texture: \"" + file.string() + "\" is not a readable PNG (" + (reason ? reason : "corrupt data") +
               ")");
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  stbi_image_free(data);
  return pixels;
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, Resources& from) {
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
  const bool header = stbi_info_from_memory(png, size, &w, &h, &n);
  if (header && (w > kMaxSide || h > kMaxSide)) {
    Log::Error("Texture: \"" + file.string() + "\" is " + std::to_string(w) + "x" + std::to_string(h) +
               " pixels; a picture may have at most " + std::to_string(kMaxSide) + " a side");
    return nullptr;
  }
  if (header && from.decodeOnUse()) {
    auto t = std::make_shared<Texture>();
    t->name_ = file.stem().string();
    t->width_ = w;
    t->height_ = h;
    t->file_ = file.string();
    return t;
  }
  auto pixels = DecodePng(*bytes, file, w, h);
  if (!pixels) return nullptr;
  return Create(file.stem().string(), w, h, std::move(*pixels));
}

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (!file_.empty()) std::call_once(decodeOnce_, [this] { DecodeOnUse(); });
  return pixels_;
}

void Texture::DecodeOnUse() const {
  decodedOnUse_ = true;
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u;
  auto bytes = Resources::ReadFile(file_);
  int w = 0, h = 0;
  auto pixels = bytes ? DecodePng(*bytes, file_, w, h) : std::nullopt;
  if (!bytes) Log::Error("Texture: cannot read \"" + file_ + "\"");
  // The size stays the one read at load: a picture changed or broken since
  // draws transparent rather than out of its bounds.
  if (pixels && w == width_ && h == height_)
    pixels_ = std::move(*pixels);
  else
    pixels_.assign(count, 0);
}

}  // namespace engine
