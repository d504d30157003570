/*
 * Creates, fills and frees 2D OpenGL textures, each owned by one movable object through its GL
 * name. Whole pictures are uploaded once, flipped vertically, with optional smaller levels
 * computed on the CPU. Coverage textures start out zeroed and are filled piece by piece through
 * update(), with a separate four-byte path for WebGL2. Creation leaves the new texture bound, and
 * the uploads that follow rely on that binding, so another bind must not slip in between. GL calls
 * need a current context, including the delete on destruction.
 */
#include "desktop/Texture.h"

#include "desktop/Image.h"

#include "desktop/Gl.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace desktop {

namespace {

GLuint makeTexture(TextureOptions o) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  const GLint mag = o.linear ? GL_LINEAR : GL_NEAREST;
  // Only the minifying filter may name mipmaps; GL accepts just GL_NEAREST or GL_LINEAR for
  // magnifying, hence the separate value.
  const GLint min = o.mipmaps ? (o.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  return id;
}

}  // namespace

Texture::~Texture() { release(); }

// Zeroing the source's name hands over ownership, so its destructor does not delete the texture
// now held here.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), size_(other.size_), alphaOnly_(other.alphaOnly_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  // Without this check, self-assignment would delete the texture and then keep its dead name.
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0u);
    size_ = other.size_;
    alphaOnly_ = other.alphaOnly_;
  }
  return *this;
}

void Texture::release() {
  if (id_ != 0) glDeleteTextures(1, &id_);
  // A cleared name makes a second release do nothing.
  id_ = 0;
}

namespace {

// The smaller pictures of a texture, each a box filter of the one before,
// made here: a software renderer's own mipmap pass compiles a shader the
// first time, which costs a start-up about 90 ms.
void uploadMipmaps(int width, int height, std::vector<std::uint8_t> level) {
  std::vector<std::uint8_t> next;
  // Sides halve rounding down but never below 1, as GL expects of a complete chain: 5x3 gives 2x1,
  // then 1x1. A 1x1 picture adds no levels.
  for (int k = 1; width > 1 || height > 1; ++k) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    next.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
      // The clamp matters once a side has shrunk to 1: both samples then fall on texel 0, which is
      // counted twice, so the divisor stays 4.
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
        const auto at = [&](int xx, int yy) { return (static_cast<std::size_t>(yy) * width + xx) * 4; };
        for (std::size_t c = 0; c < 4; ++c) {
          const int sum = level[at(x0, y0) + c] + level[at(x1, y0) + c] + level[at(x0, y1) + c] + level[at(x1, y1) + c];
          // Adding 2 rounds to nearest: a sum of 7 gives 2, and the largest, 1020, gives 255, so
          // the byte cannot overflow.
          next[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    // The new level becomes the next source, and the old buffer is reused for the output.
    level.swap(next);
    width = w;
    height = h;
  }
}

}  // namespace

Texture Texture::fromImage(const Image& image, TextureOptions options) {
  return fromRgba(image.width, image.height, image.rgba.data(), options);
}

Texture Texture::fromRgba(int width, int height, const std::uint8_t* rgba, TextureOptions options) {
  Texture t;
  if (width <= 0 || height <= 0 || rgba == nullptr) return t;
  // Flip so that the image's bottom row is v = 0.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With height 3, destination row 0 comes from source row 2.
    const std::uint8_t* src = rgba + row * static_cast<std::size_t>(height - 1 - y);
    std::copy(src, src + row, flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  t.id_ = makeTexture(options);
  t.size_ = {width, height};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // The flipped pixels can be given away because glTexImage2D has already copied them; using them
  // keeps every level the same way up.
  if (options.mipmaps) uploadMipmaps(width, height, std::move(flipped));
  return t;
}

Texture Texture::alphaOnly(int width, int height, TextureOptions options) {
  Texture t;
  if (width <= 0 || height <= 0) return t;
  t.id_ = makeTexture(options);
  t.size_ = {width, height};
  t.alphaOnly_ = true;
  // One-byte texels need this: under GL's default alignment of 4, a row of 5 would be read as 8
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL2 has no texture swizzle: keep white texels whose alpha is the
  // coverage, written by update() four bytes a texel.
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
#else
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  // Sampling yields white with the stored red value as alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
  return t;
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* pixels) {
  if (id_ == 0 || width <= 0 || height <= 0 || pixels == nullptr) return;
  // A rectangle reaching outside is dropped whole, not clipped: at width 64, x 60 with width 8
  // writes nothing.
  if (x < 0 || y < 0 || x + width > size_.x || y + height > size_.y) return;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  if (alphaOnly_) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The scratch buffer only grows, so later updates of the same size or smaller allocate
    // nothing.
    if (expanded_.size() < count * 4) expanded_.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
      expanded_[i * 4 + 0] = 255;
      expanded_[i * 4 + 1] = 255;
      expanded_[i * 4 + 2] = 255;
      expanded_[i * 4 + 3] = pixels[i];
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, expanded_.data());
    return;
  }
#endif
  // Rows are written in the order given, the first at y, without the flip fromRgba makes.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, alphaOnly_ ? GL_RED : GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels);
}

}  // namespace desktop
