#pragma once

#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// RGBA pixels in memory, 8 bits a channel, top row first.
struct Image {
  int width = 0;                   // pixels
  int height = 0;                  // pixels
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 pixel(int x, int y) const;         // x from the left, y from the TOP; clamped
  void setPixel(int x, int y, glm::u8vec4 colour);  // ignored outside the image

  static constexpr int kMaxSide = 8192;  // pixels a side at most that load() accepts

  // Reads a PNG (or any format stb_image knows) as RGBA; nullopt and a message on failure.
  static std::optional<Image> load(const std::string& path, std::string& error);
  // Writes a PNG; false and a message on failure.
  bool savePng(const std::string& path, std::string& error) const;
};

}  // namespace desktop
