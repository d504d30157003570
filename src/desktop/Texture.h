#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace desktop {

struct Image;

struct TextureOptions {
  bool repeat = true;    // wrap UVs outside 0..1 (texture scrolling); false = clamp to edge
  bool linear = true;    // bilinear filtering; false = nearest
  bool mipmaps = false;  // build mipmaps (meshes seen at a distance)
};

// A GL texture. v = 0 is the BOTTOM row, as meshes and sprites expect: images
// (top row first) are flipped on upload. Needs the window's context current.
class Texture {
public:
  Texture() = default;  // no texture; valid() is false
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static Texture fromImage(const Image& image, TextureOptions options = {});
  // rgba: width * height * 4 bytes, top row first.
  static Texture fromRgba(int width, int height, const std::uint8_t* rgba, TextureOptions options = {});
  // One 8-bit channel read as white with that alpha (glyph atlases). Starts cleared.
  static Texture alphaOnly(int width, int height, TextureOptions options = {false, true, false});

  // Replaces a region in GL order (row 0 = v 0), in the texture's own format:
  // 4 bytes a pixel for RGBA textures, 1 for alpha-only.
  void update(int x, int y, int width, int height, const std::uint8_t* pixels);

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }          // GL name
  glm::ivec2 size() const { return size_; }    // pixels
  bool alpha() const { return alphaOnly_; }

private:
  void release();

  unsigned id_ = 0;
  glm::ivec2 size_{0};
  bool alphaOnly_ = false;
#ifdef __EMSCRIPTEN__
  std::vector<std::uint8_t> expanded_;  // update()'s coverage as white RGBA texels (WebGL2 has no swizzle)
#endif
};

}  // namespace desktop
