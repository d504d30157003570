/*
 * Holds RGBA pictures in memory and moves them between files and pixels through stb_image. Loading
 * runs from cheap checks to costly ones: file size, PNG chunk layout, the dimensions in the
 * header, and only then the full decode. Every failure fills the caller's error text and gives no
 * image.
 */
#include "desktop/Image.h"

#include <algorithm>
#include <limits>

#include "engine/PngCheck.h"
#include "engine/Resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace desktop {

// Negative sides become 0, which gives an empty image with no bytes.
Image::Image(int w, int h, glm::u8vec4 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

glm::u8vec4 Image::pixel(int x, int y) const {
  // Clamping needs at least one pixel, because with a width of 0 the upper bound would be -1,
  // below the lower one.
  if (empty()) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Rows are packed without padding: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) *
  // 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::setPixel(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

std::optional<Image> Image::load(const std::string& path, std::string& error) {
  auto bytes = engine::Resources::ReadFile(path);
  // stb_image takes the length as an int, so a larger file must be turned away before the cast
  // below.
  if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "Could not read the image \"" + path + "\": " + (bytes ? "the file is too large" : "no such file");
    return std::nullopt;
  }
  // A PNG's chunks must lie within the file: the decoder would otherwise
  // allocate whatever a chunk claims.
  if (engine::LooksLikePng(*bytes))
    if (const std::string fault = engine::PngChunkFault(*bytes); !fault.empty()) {
      error = "Could not read the image \"" + path + "\": " + fault;
      return std::nullopt;
    }
  const auto* data0 = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int size = static_cast<int>(bytes->size());
  int w = 0;
  int h = 0;
  int channels = 0;
  // Reads only the header, so an oversized picture is refused before its pixels are allocated. If
  // the header can't be parsed, the decode below fails and supplies the message.
  if (stbi_info_from_memory(data0, size, &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
    error = "Could not read the image \"" + path + "\": it is " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels, more than the " + std::to_string(kMaxSide) + " a side a picture may have";
    return std::nullopt;
  }
  stbi__g_failure_reason = nullptr;  // a reason left from an earlier picture would mislead
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used afterwards.
  stbi_uc* data = stbi_load_from_memory(data0, size, &w, &h, &channels, 4);
  if (data == nullptr) {
    // stb_image does not give a reason for every fault.
    const char* reason = stbi_failure_reason();
    error = "Could not read the image \"" + path + "\": " + (reason ? reason : "corrupt data");
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  // The pixels are copied into the vector, so stb_image's buffer can be freed straight away.
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return img;
}

bool Image::savePng(const std::string& path, std::string& error) const {
  if (empty()) {
    error = "Cannot write an empty image to \"" + path + "\".";
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    error = "Could not write the PNG \"" + path + "\" (is the folder there and writable?).";
    return false;
  }
  return true;
}

}  // namespace desktop
