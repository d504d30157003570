#include "desktop/CameraPicture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <stb/stb_image.h>

namespace desktop {

bool CameraPicture::update(std::span<const std::uint8_t> jpeg) {
  if (jpeg.empty() || jpeg.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const auto* bytes = reinterpret_cast<const stbi_uc*>(jpeg.data());
  const int length = static_cast<int>(jpeg.size());
  int w = 0, h = 0, channels = 0;
  // The size first, so a hostile header cannot make a huge allocation.
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    return false;
  stbi_uc* rgba = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  if (rgba == nullptr) return false;
  const bool ok = updateRgba(rgba, w, h);
  stbi_image_free(rgba);
  return ok;
}

bool CameraPicture::updateRgba(const std::uint8_t* rgba, int w, int h) {
  if (rgba == nullptr || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  if (texture_.valid() && texture_.size() == glm::ivec2(w, h)) {
    // GL order: row 0 is the bottom row, so the rows are turned over.
    flipped_.resize(static_cast<std::size_t>(w) * h * 4);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(rgba + (h - 1 - y) * row, row, flipped_.data() + y * row);
    texture_.update(0, 0, w, h, flipped_.data());
  } else {
    texture_ = Texture::fromRgba(w, h, rgba, {false, true, false});
  }
  return true;
}

Quad2D CameraPicture::backdrop(glm::ivec2 frameSize) const {
  Quad2D q;
  q.position = {0.0f, 0.0f};
  q.size = glm::vec2(frameSize);
  q.texture = &texture_;
  q.colour = {kShade, kShade, kShade, 1.0f};
  if (!texture_.valid() || frameSize.x <= 0 || frameSize.y <= 0) return q;
  // Cover the frame: cut the picture's longer side symmetrically.
  const float picture = static_cast<float>(texture_.size().x) / static_cast<float>(texture_.size().y);
  const float frame = static_cast<float>(frameSize.x) / static_cast<float>(frameSize.y);
  float u = 1.0f, v = 1.0f;
  if (picture > frame) u = frame / picture; else v = picture / frame;
  const float u0 = 0.5f - 0.5f * u, v0 = 0.5f - 0.5f * v;
  // Mirrored: u runs from the picture's right edge to its left.
  q.uvRect = {1.0f - u0, v0, u0, 1.0f - v0};
  return q;
}

}  // namespace desktop
