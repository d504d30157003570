#pragma once

#include "desktop/FontSet.h"
#include "desktop/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace desktop {

class Renderer;

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float size = 32.0f;              // pixels (em size), rounded to whole pixels
  glm::vec4 colour{1.0f};          // RGBA 0..1
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool wrap = false;               // break lines at spaces (or between Chinese characters) to fit the width
  float lineSpacing = 1.0f;        // times the font's line height
};

// Draws UTF-8 text through the renderer's 2D quads. Glyphs are rasterised by
// FreeType into one atlas texture the first time they are drawn at a size;
// a full atlas is emptied and refilled. Needs the window's context current.
class TextRenderer {
public:
  // families: fontconfig names or font files, in order of preference.
  static std::unique_ptr<TextRenderer> create(std::string& error,
                                              const std::vector<std::string>& families = defaultFonts(),
                                              int atlasSize = 1024);  // pixels, square
  // DejaVu Sans, then WenQuanYi Micro Hei for Chinese: by family on the
  // desktop; in the browser by the files the site ships (the Chinese one cut
  // to the characters the game's texts use).
  static std::vector<std::string> defaultFonts();

  // Size of the laid-out text block: widest line, and lines tall. wrapWidth 0 = no wrapping.
  glm::vec2 measure(std::string_view utf8, float size, float wrapWidth = 0.0f);  // pixels
  // Lays the text out inside a rectangle (bottom-left corner, y up, pixels)
  // and queues its glyph quads on the renderer. Text may overflow the rectangle.
  void draw(Renderer& renderer, std::string_view utf8, glm::vec2 position, glm::vec2 size,
            const TextStyle& style);

  FontSet& fonts() { return *fonts_; }
  const Texture& atlas() const { return atlas_; }
  int atlasResets() const { return resets_; }  // how often the atlas was emptied when full

private:
  struct Placed {
    FontSet::GlyphRef glyph;
    float x = 0;         // pen position from the line start, pixels
    float advance = 0;   // pixels
    bool space = false;
  };
  struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
  };
  struct AtlasGlyph {
    int x = 0, y = 0;  // atlas pixels; row y holds the glyph's top row
    GlyphMetrics m;
  };

  TextRenderer() = default;
  void layout(std::string_view utf8, int pixelSize, float wrapWidth);
  const AtlasGlyph* place(Renderer& renderer, FontSet::GlyphRef glyph, int pixelSize);
  void resetAtlas();

  std::unique_ptr<FontSet> fonts_;
  Texture atlas_;
  int atlasSize_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int resets_ = 0;
  std::unordered_map<std::uint64_t, AtlasGlyph> placed_;
  std::vector<Line> lines_;  // scratch of the last layout
  std::vector<std::uint8_t> bitmap_;
};

}  // namespace desktop
