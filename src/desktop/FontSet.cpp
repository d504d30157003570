/*
 * Finds a glyph for each code point across an ordered list of fonts, and measures and draws glyphs
 * through FreeType. Named families are resolved to files by fontconfig, and openFile turns each
 * file into a numbered face. find picks the face and glyph, and metrics, render and kerning then
 * work on that pair. Faces are only ever appended until destruction, so the numbers held in
 * GlyphRefs and in both caches stay valid.
 */
#include "desktop/FontSet.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace desktop {

// One open font. FreeType keeps the current size on the face itself, so pixelSize records it and
// lets setSize skip calls that would change nothing.
struct FontSet::Face {
  FT_Face face = nullptr;
  std::string file;
  int pixelSize = 0;  // size now set on the face
};

namespace {

FT_Library lib(void* p) { return static_cast<FT_Library>(p); }

// Packs the face from bit 48 up, the size into bits 32 to 47 and the glyph into the low 32. Face
// 1, size 20, glyph 36 gives (1 << 48) | (20 << 32) | 36. Sizes must stay below 65536 for keys to
// remain distinct.
std::uint64_t metricsKey(FontSet::GlyphRef g, int size) {
  return (static_cast<std::uint64_t>(g.face) << 48) | (static_cast<std::uint64_t>(size & 0xFFFF) << 32) |
         g.glyph;
}

// FreeType counts in 64ths of a pixel: 96 becomes 1.5.
float px(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

std::unique_ptr<FontSet> FontSet::create(const std::vector<std::string>& families, std::string& error) {
  std::unique_ptr<FontSet> fs(new FontSet());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType could not start.";
    return nullptr;
  }
  fs->library_ = library;
  for (const auto& family : families) {
    int index = 0;
    // A name with a slash is a file, anything else a family: "./a.ttf" is opened directly, while
    // "a.ttf" is looked up as a family name.
    const bool isPath = family.find('/') != std::string::npos;
    const std::string file = isPath ? family : fs->matchFamily(family, index);
    if (file.empty() || fs->openFile(file, index) < 0) {
      // Only the first font is required, and it becomes face 0, which lineMetrics relies on. Later
      // ones that cannot be opened are skipped without a message.
      if (fs->faces_.empty() && &family == &families.front()) {
        error = "No font \"" + family + "\" was found; install fonts-dejavu-core or name another font.";
        return nullptr;
      }
    }
  }
  // Reached without a face only when the list was empty, since a missing first font has already
  // returned.
  if (fs->faces_.empty()) {
    error = "No font was named; give at least one family or font file.";
    return nullptr;
  }
  return fs;
}

FontSet::~FontSet() {
  // Faces go before the library, because FT_Done_FreeType frees the faces still open and would
  // leave these pointers dangling.
  for (auto& f : faces_) FT_Done_Face(f->face);
  faces_.clear();
  if (library_ != nullptr) FT_Done_FreeType(lib(library_));
}

// Gives the number of a file that is already open instead of opening it again, and -1 when the
// path is not a regular file or FreeType cannot read it.
int FontSet::openFile(const std::string& path, int index) {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->file == path) return static_cast<int>(i);
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  FT_Face face = nullptr;
  if (FT_New_Face(lib(library_), path.c_str(), index, &face) != 0) return -1;
  auto f = std::make_unique<Face>();
  f->face = face;
  f->file = path;
  faces_.push_back(std::move(f));
  return static_cast<int>(faces_.size() - 1);
}

#ifdef __EMSCRIPTEN__

// The browser has no fontconfig: the page names its fonts by file, and a
// code point the listed fonts lack draws as the main face's box.
std::string FontSet::matchFamily(const std::string&, int&) const { return {}; }
int FontSet::fallbackFor(char32_t) { return -1; }

#else

std::string FontSet::matchFamily(const std::string& family, int& index) const {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern == nullptr) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::string file;
  FcChar8* path = nullptr;
  FcChar8* matchedFamily = nullptr;
  // fontconfig always offers something; only take a font of the family asked for.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // The string belongs to the match, so it is copied before the match is destroyed.
    file = reinterpret_cast<const char*>(path);
    int i = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch) index = i;
  }
  FcPatternDestroy(match);
  return file;
}

// Asks fontconfig for all fonts in order of preference with this character in the pattern, and
// takes the first one that really has it. The chosen face joins faces_, so find tries it for later
// characters before coming back here.
int FontSet::fallbackFor(char32_t cp) {
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, static_cast<FcChar32>(cp));
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  int found = -1;
  for (int i = 0; sorted != nullptr && i < sorted->nfont && found < 0; ++i) {
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    // Checks the listed character set first, so that only fonts claiming the character are opened.
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
        FcCharSetHasChar(has, static_cast<FcChar32>(cp)) == FcFalse ||
        FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &path) != FcResultMatch) {
      continue;
    }
    int index = 0;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    const int face = openFile(reinterpret_cast<const char*>(path), index);
    // The opened face is asked again, as its own character map decides what can be drawn.
    if (face >= 0 && FT_Get_Char_Index(faces_[static_cast<std::size_t>(face)]->face, cp) != 0) found = face;
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  FcCharSetDestroy(chars);
  return found;
}

#endif

FontSet::GlyphRef FontSet::find(char32_t cp) {
  if (const auto it = lookup_.find(cp); it != lookup_.end()) return it->second;
  GlyphRef ref;
  bool found = false;
  for (std::size_t i = 0; i < faces_.size() && !found; ++i) {
    // Index 0 is FreeType's missing glyph, so it counts as not found and the next face is tried.
    if (const FT_UInt g = FT_Get_Char_Index(faces_[i]->face, cp); g != 0) {
      ref = {static_cast<int>(i), g};
      found = true;
    }
  }
  // Control and space characters never need a fallback font.
  if (!found && cp > 0x20) {
    if (const int face = fallbackFor(cp); face >= 0) {
      ref = {face, FT_Get_Char_Index(faces_[static_cast<std::size_t>(face)]->face, cp)};
    }
  }
  // Misses are stored too, so the slow search through the system's fonts runs at most once for a
  // code point.
  lookup_.emplace(cp, ref);
  return ref;
}

// Must come before each glyph load, since a face keeps only the last size set. On failure the
// recorded size stays as it was, so the next call tries again.
bool FontSet::setSize(int face, int pixelSize) {
  if (face < 0 || face >= faceCount()) return false;
  Face& f = *faces_[static_cast<std::size_t>(face)];
  if (f.pixelSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  f.pixelSize = pixelSize;
  return true;
}

GlyphMetrics FontSet::metrics(GlyphRef g, int pixelSize) {
  const std::uint64_t key = metricsKey(g, pixelSize);
  if (const auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  GlyphMetrics m;
  if (setSize(g.face, pixelSize)) {
    FT_Face face = faces_[static_cast<std::size_t>(g.face)]->face;
    if (FT_Load_Glyph(face, g.glyph, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& gm = face->glyph->metrics;
      // The box is rounded outwards so that no edge is cut: a width of 7.125 becomes 8 and a left
      // bearing of -0.3125 becomes -1. The advance keeps its fraction.
      m.width = static_cast<int>(std::ceil(px(gm.width)));
      m.height = static_cast<int>(std::ceil(px(gm.height)));
      m.left = static_cast<int>(std::floor(px(gm.horiBearingX)));
      m.top = static_cast<int>(std::ceil(px(gm.horiBearingY)));
      m.advance = px(face->glyph->advance.x);
    }
  }
  // A glyph that failed to load is stored with default metrics and is not tried again at this
  // size.
  metrics_.emplace(key, m);
  return m;
}

GlyphMetrics FontSet::render(GlyphRef g, int pixelSize, std::vector<std::uint8_t>& bitmap) {
  bitmap.clear();
  GlyphMetrics m = metrics(g, pixelSize);
  if (!setSize(g.face, pixelSize)) return m;
  FT_Face face = faces_[static_cast<std::size_t>(g.face)]->face;
  if (FT_Load_Glyph(face, g.glyph, FT_LOAD_RENDER) != 0) return m;
  const FT_Bitmap& b = face->glyph->bitmap;
  // The drawn bitmap's own box replaces the rounded one, so size and offsets fit the pixels
  // exactly; the advance stays as metrics gave it. On the earlier returns the bitmap is left
  // empty.
  m.width = static_cast<int>(b.width);
  m.height = static_cast<int>(b.rows);
  m.left = face->glyph->bitmap_left;
  m.top = face->glyph->bitmap_top;
  bitmap.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
  for (int y = 0; y < m.height; ++y) {
    // FreeType's rows may be padded, so they are stepped by pitch but copied by width. A 5 by 3
    // glyph always gives 15 bytes without gaps.
    const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
    std::copy(row, row + m.width, bitmap.begin() + static_cast<std::ptrdiff_t>(y) * m.width);
  }
  return m;
}

float FontSet::kerning(GlyphRef left, GlyphRef right, int pixelSize) {
  // Kerning pairs exist only within one font, so glyphs from different faces get none.
  if (left.face != right.face || !setSize(left.face, pixelSize)) return 0.0f;
  FT_Face face = faces_[static_cast<std::size_t>(left.face)]->face;
  if (!FT_HAS_KERNING(face)) return 0.0f;
  FT_Vector k{};
  if (FT_Get_Kerning(face, left.glyph, right.glyph, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
  return px(k.x);
}

LineMetrics FontSet::lineMetrics(int pixelSize) {
  LineMetrics lm;
  // Taken from face 0 alone, so a fallback glyph in the text does not change the line height.
  if (!setSize(0, pixelSize)) return lm;
  const FT_Size_Metrics& s = faces_.front()->face->size->metrics;
  lm.ascender = px(s.ascender);
  lm.descender = px(s.descender);
  lm.lineHeight = px(s.height);
  return lm;
}

const std::string& FontSet::faceFile(int face) const {
  // Static, so that the returned reference stays valid for a number out of range.
  static const std::string none;
  return face >= 0 && face < faceCount() ? faces_[static_cast<std::size_t>(face)]->file : none;
}

}  // namespace desktop
