/*
 * Turns UTF-8 text into lines of placed glyphs, keeps the glyph bitmaps in one atlas texture and
 * queues a quad for each visible glyph. measure() and draw() both start with layout(), which
 * leaves its result in lines_, so each call replaces the previous layout. draw() then asks place()
 * for every glyph, which rasterises it on first use and may empty a full atlas in the middle of a
 * text. Both round sizes through pixelSizeOf(), so measured and drawn text use the same font
 * metrics.
 */
#include "desktop/TextRenderer.h"

#include "desktop/Renderer.h"
#include "desktop/Utf8.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr int kPadding = 1;  // atlas pixels between glyphs, so filtering never bleeds

bool isWide(char32_t cp) {  // Chinese, Japanese, Korean: a line may break around any of them
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The face sits from bit 48 up, the size in bits 32 to 47 and the glyph index below, so one glyph
// at two sizes has two entries. Sizes stop at 1024, so the mask cuts nothing off.
std::uint64_t atlasKey(FontSet::GlyphRef g, int size) {
  return (static_cast<std::uint64_t>(g.face) << 48) | (static_cast<std::uint64_t>(size & 0xFFFF) << 32) |
         g.glyph;
}

int pixelSizeOf(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1024); }

}  // namespace

std::vector<std::string> TextRenderer::defaultFonts() {
#ifdef __EMSCRIPTEN__
  return {"/fonts/DejaVuSans.ttf", "/fonts/WenQuanYiMicroHei-game.ttf"};
#else
  return {"DejaVu Sans", "WenQuanYi Micro Hei"};
#endif
}

std::unique_ptr<TextRenderer> TextRenderer::create(std::string& error, const std::vector<std::string>& families,
                                                   int atlasSize) {
  std::unique_ptr<TextRenderer> t(new TextRenderer());
  t->fonts_ = FontSet::create(families, error);
  if (!t->fonts_) return nullptr;
  t->atlasSize_ = std::max(atlasSize, 64);
  t->atlas_ = Texture::alphaOnly(t->atlasSize_, t->atlasSize_);
  if (!t->atlas_.valid()) {
    error = "Could not create the glyph atlas texture.";
    return nullptr;
  }
  return t;
}

void TextRenderer::layout(std::string_view utf8, int pixelSize, float wrapWidth) {
  // Lines are emptied rather than removed, to reuse their memory. count is the number in use; it
  // starts at 1, so empty text still measures one line high.
  for (auto& l : lines_) l.glyphs.clear();
  std::size_t count = 1;
  if (lines_.empty()) lines_.emplace_back();
  lines_[0].width = 0;
  const auto newLine = [&]() -> Line& {
    if (count == lines_.size()) lines_.emplace_back();
    Line& l = lines_[count++];
    l.glyphs.clear();
    l.width = 0;
    return l;
  };

  float pen = 0;
  std::size_t breakAt = 0;  // glyphs before this index stay on the line when wrapping; 0 = none
  float breakPen = 0;
  bool hasPrev = false;
  FontSet::GlyphRef prev;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = nextCodePoint(utf8, i);
    Line* line = &lines_[count - 1];
    if (cp == '\n') {
      line->width = pen;
      newLine();
      pen = 0;
      breakAt = 0;
      hasPrev = false;
      continue;
    }
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    const FontSet::GlyphRef g = fonts_->find(cp);
    const GlyphMetrics m = fonts_->metrics(g, pixelSize);
    if (hasPrev) pen += fonts_->kerning(prev, g, pixelSize);

    // A space never starts a wrap; it may hang over the edge. A glyph wider than wrapWidth still
    // goes on an empty line, so each line takes at least one glyph.
    if (wrapWidth > 0 && cp != ' ' && pen + m.advance > wrapWidth && !line->glyphs.empty()) {
      // Move the glyphs after the last break opportunity to a new line.
      const std::size_t from = breakAt > 0 ? breakAt : line->glyphs.size();
      // With advances of 10, no kerning and a width of 50, "aaa bbb" overflows at the second b:
      // the break is at glyph 4 with breakPen 40, the first b moves from x 40 to 0 and the pen
      // goes from 50 to 10. The first line's width becomes 30. With no break opportunity the line
      // is cut before the current glyph.
      const float shift = breakAt > 0 ? breakPen : pen;
      Line& next = newLine();
      // newLine() may reallocate lines_, so the old pointer cannot be used; count has grown by
      // one, which puts the line just left at count - 2.
      line = &lines_[count - 2];
      for (std::size_t k = from; k < line->glyphs.size(); ++k) {
        Placed p = line->glyphs[k];
        p.x -= shift;
        next.glyphs.push_back(p);
      }
      line->glyphs.resize(from);
      // Trailing spaces do not count towards a line's width.
      float width = 0;
      for (const auto& p : line->glyphs) {
        if (!p.space) width = p.x + p.advance;
      }
      line->width = width;
      pen -= shift;
      breakAt = 0;
      line = &lines_[count - 1];
      // Nothing moved down, so any kerning already added to the pen is dropped and the line starts
      // at 0.
      if (line->glyphs.empty()) pen = 0;
    }
    if (cp == ' ' && line->glyphs.empty() && count > 1 && wrapWidth > 0) {
      hasPrev = false;  // a wrapped line does not start with a space
      continue;
    }
    line->glyphs.push_back({g, pen, m.advance, cp == ' '});
    pen += m.advance;
    if (cp == ' ') {
      breakAt = line->glyphs.size();  // break after the space
      breakPen = pen;
    } else if (isWide(cp)) {
      breakAt = line->glyphs.size();
      breakPen = pen;
    }
    line->width = pen;
    prev = g;
    hasPrev = true;
  }
  // Drops lines left from a longer text: measure() and draw() take lines_.size() as the line
  // count.
  lines_.resize(count);
}

glm::vec2 TextRenderer::measure(std::string_view utf8, float size, float wrapWidth) {
  const int ps = pixelSizeOf(size);
  layout(utf8, ps, wrapWidth);
  const LineMetrics lm = fonts_->lineMetrics(ps);
  float width = 0;
  for (const auto& l : lines_) width = std::max(width, l.width);
  // One ascender-to-descender span plus a step for each further line: ascender 30, descender -8
  // and line height 40 give 38 + 80 = 118 for three lines. This matches the block height in draw()
  // at lineSpacing 1.
  const float height = (lm.ascender - lm.descender) + static_cast<float>(lines_.size() - 1) * lm.lineHeight;
  return {width, height};
}

void TextRenderer::resetAtlas() {
  // Invalidates every pointer place() has returned, so callers must not keep one across another
  // place() call.
  placed_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0);
  atlas_.update(0, 0, atlasSize_, atlasSize_, zeros.data());
  ++resets_;
}

const TextRenderer::AtlasGlyph* TextRenderer::place(Renderer& renderer, FontSet::GlyphRef g, int pixelSize) {
  const std::uint64_t key = atlasKey(g, pixelSize);
  if (const auto it = placed_.find(key); it != placed_.end()) return &it->second;
  AtlasGlyph a;
  a.m = fonts_->render(g, pixelSize, bitmap_);
  const int w = a.m.width + kPadding;
  const int h = a.m.height + kPadding;
  if (w > atlasSize_ || h > atlasSize_) return nullptr;  // larger than the whole atlas: not drawn
  // Glyphs fill shelves from left to right, each shelf as high as its tallest glyph. In an atlas
  // of 1024, a 21-pixel slot at x 1010 would end at 1031, so it opens a new shelf.
  if (shelfX_ + w > atlasSize_) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > atlasSize_) {
    renderer.flush();  // queued quads still read the old atlas
    resetAtlas();
  }
  a.x = shelfX_;
  a.y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  if (!bitmap_.empty()) atlas_.update(a.x, a.y, a.m.width, a.m.height, bitmap_.data());
  // Glyphs without pixels are stored too, so they are not rendered again. Map entries keep their
  // address when the map grows, so the pointer holds until a reset.
  return &placed_.emplace(key, a).first->second;
}

void TextRenderer::draw(Renderer& renderer, std::string_view utf8, glm::vec2 position, glm::vec2 size,
                        const TextStyle& style) {
  if (utf8.empty() || style.colour.a <= 0.0f) return;
  const int ps = pixelSizeOf(style.size);
  layout(utf8, ps, style.wrap ? size.x : 0.0f);
  const LineMetrics lm = fonts_->lineMetrics(ps);
  const float lineHeight = lm.lineHeight * style.lineSpacing;
  const float blockHeight = (lm.ascender - lm.descender) + static_cast<float>(lines_.size() - 1) * lineHeight;
  float top = position.y + size.y;  // y up: the rectangle's top edge
  // Centres the block: a 76-pixel block in an 80-pixel rectangle at y 520 gets its top at 598,
  // with 2 pixels free above and below. A taller block overflows equally at both ends.
  if (style.vertical == VAlign::Middle) top = position.y + (size.y + blockHeight) * 0.5f;
  if (style.vertical == VAlign::Bottom) top = position.y + blockHeight;

  const float inv = 1.0f / static_cast<float>(atlasSize_);
  Quad2D q;
  q.texture = &atlas_;
  q.colour = style.colour;
  for (std::size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    float x = position.x;
    if (style.horizontal == HAlign::Centre) x += (size.x - line.width) * 0.5f;
    if (style.horizontal == HAlign::Right) x += size.x - line.width;
    // Whole-pixel positions line atlas texels up with screen pixels and keep the glyphs sharp.
    x = std::round(x);
    const float baseline = std::round(top - lm.ascender - static_cast<float>(li) * lineHeight);
    for (const auto& p : line.glyphs) {
      const AtlasGlyph* a = place(renderer, p.glyph, ps);
      if (a == nullptr || a->m.width == 0 || a->m.height == 0) continue;
      const auto w = static_cast<float>(a->m.width);
      const auto h = static_cast<float>(a->m.height);
      // top counts up from the baseline to the bitmap's upper edge, so subtracting the height
      // gives the quad's bottom: baseline 100, top 24 and height 30 give 94.
      q.position = {std::round(x + p.x) + static_cast<float>(a->m.left), baseline + static_cast<float>(a->m.top) - h};
      q.size = {w, h};
      const auto ax = static_cast<float>(a->x);
      const auto ay = static_cast<float>(a->y);
      // The atlas row ay holds the glyph's top while the quad's y runs up, so the two v values are
      // swapped.
      q.uvRect = {ax * inv, (ay + h) * inv, (ax + w) * inv, ay * inv};
      renderer.drawQuad(q);
    }
  }
}

}  // namespace desktop
