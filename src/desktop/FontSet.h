#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop {

// A glyph's shape at one pixel size.
struct GlyphMetrics {
  int width = 0;      // bitmap pixels
  int height = 0;     // bitmap pixels
  int left = 0;       // pixels from the pen to the bitmap's left edge
  int top = 0;        // pixels from the baseline up to the bitmap's top row
  float advance = 0;  // pixels the pen moves on
};

struct LineMetrics {
  float ascender = 0;    // pixels above the baseline
  float descender = 0;   // pixels below the baseline (negative)
  float lineHeight = 0;  // pixels from one baseline to the next
};

// Fonts found by fontconfig and opened with FreeType. The first face is the
// main one; a code point it lacks is looked up glyph by glyph in the other
// listed faces, then in any installed font fontconfig says covers it (so
// Chinese falls back from DejaVu Sans to WenQuanYi Micro Hei).
class FontSet {
public:
  // families: fontconfig names ("DejaVu Sans") or font file paths, in order of
  // preference. nullptr and a message when not even the first one is found.
  static std::unique_ptr<FontSet> create(const std::vector<std::string>& families, std::string& error);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  struct GlyphRef {
    int face = 0;
    unsigned glyph = 0;  // 0 = the face's missing-glyph box
  };
  // The face and glyph that draw a code point (the main face's box when no font has it).
  GlyphRef find(char32_t codePoint);

  GlyphMetrics metrics(GlyphRef glyph, int pixelSize);
  // Renders an 8-bit coverage bitmap, top row first (width * height bytes).
  GlyphMetrics render(GlyphRef glyph, int pixelSize, std::vector<std::uint8_t>& bitmap);
  float kerning(GlyphRef left, GlyphRef right, int pixelSize);  // pixels, 0 across faces
  LineMetrics lineMetrics(int pixelSize);  // of the main face

  int faceCount() const { return static_cast<int>(faces_.size()); }
  const std::string& faceFile(int face) const;

private:
  struct Face;
  FontSet() = default;
  int openFile(const std::string& path, int index);  // face number, or -1
  std::string matchFamily(const std::string& family, int& index) const;
  int fallbackFor(char32_t codePoint);
  bool setSize(int face, int pixelSize);

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<char32_t, GlyphRef> lookup_;
  std::unordered_map<std::uint64_t, GlyphMetrics> metrics_;
};

}  // namespace desktop
