#pragma once
// A sprite: a rectangle of a texture, with its native size in pixels. A
// single PNG is a sprite of its whole picture ("UI/Tutorial/confirm"); the
// sprites of a sheet share the sheet's texture (see SpriteSheet.h).

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class Resources;

// A rectangle in pixels, x and y its top-left corner from the picture's top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".png"};
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, Resources& from);
  // A sprite of part of a texture; the rectangle is clipped to the texture.
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const Texture> texture,
                                        PixelRect rect);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }  // pixels in the texture
  vec2 size() const { return {static_cast<float>(rect_.w), static_cast<float>(rect_.h)}; }  // native, pixels
  // Texture coordinates of the rectangle, 0..1 with v = 0 at the picture's
  // bottom: (uMin, vMin, uMax, vMax).
  vec4 uvRect() const;

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  PixelRect rect_;
};

}  // namespace engine
