#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "desktop/Renderer.h"
#include "desktop/Texture.h"

namespace desktop {

// The camera's picture as the backdrop of the 3D view, the way a phone shows
// the room: JPEG frames are decoded (stb_image) into one texture, drawn to
// cover the whole frame, cut to keep its proportions, and mirrored, so the
// player sees themself as in a mirror and the hand cursor moves with the
// hand on screen. Needs the window's context current.
class CameraPicture {
 public:
  // Decodes one JPEG and makes it the picture; false (the old picture
  // stays) when the bytes are not a picture of a sensible size.
  bool update(std::span<const std::uint8_t> jpeg);
  // The same from pixels already decoded (the browser's camera): `rgba` holds
  // width*height*4 bytes, top row first; false when the size is not sensible.
  bool updateRgba(const std::uint8_t* rgba, int width, int height);
  // No picture any more (the camera went away).
  void clear() { texture_ = Texture(); }

  bool valid() const { return texture_.valid(); }
  const Texture& texture() const { return texture_; }

  // The quad that covers a frame of `frameSize` pixels with the picture.
  Quad2D backdrop(glm::ivec2 frameSize) const;

  static constexpr int kMaxSide = 4096;  // pixels: larger pictures are refused
  static constexpr float kShade = 0.8f;  // the picture is dimmed by this factor, so the play display stays readable over a bright room

 private:
  Texture texture_;
  std::vector<std::uint8_t> flipped_;  // scratch: a picture's rows in GL order
};

}  // namespace desktop
