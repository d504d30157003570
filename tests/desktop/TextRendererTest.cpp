/*
 * Draws text into an offscreen frame, reads the pixels back and checks where the ink landed
 * instead of comparing whole pictures. inkIn turns a region of the image into a bounding box and a
 * pixel count, and the drawing tests compare these with the rectangle the text was given, allowing
 * some pixels of slack. Measuring and font lookup are checked through returned numbers, with no
 * frame needed. The fixture supplies the renderer, the text renderer and the frame size.
 */
#include "OffscreenFixture.h"

#include "desktop/SmokeScene.h"

#include <algorithm>

using desktop::HAlign;
using desktop::Image;
using desktop::SmokeScene;
using desktop::TextStyle;
using desktop::VAlign;

namespace {

using TextRendererTest = OffscreenFixture;

struct Box {
  // Starts inside out, so the first pixel sets all four edges through min and max. The edges are
  // inclusive, and they mean nothing while count is 0.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
  glm::vec2 centre() const { return {float(minX + maxX) * 0.5f, float(minY + maxY) * 0.5f}; }
};

// Pixels of a rectangle (bottom-left origin) that differ from the background.
Box inkIn(const Image& img, glm::vec2 position, glm::vec2 size, glm::u8vec4 background) {
  Box b;
  for (int y = int(position.y); y < int(position.y + size.y); ++y) {
    // The end is exclusive: x 440 with width 60 covers 440 to 499. Nothing is clipped here, so the
    // rectangle must lie inside the image.
    for (int x = int(position.x); x < int(position.x + size.x); ++x) {
      // Image rows run from the top while y counts from the bottom: with 720 rows, y = 0 reads row
      // 719.
      const glm::u8vec4 p = img.pixel(x, img.height - 1 - y);
      // Sums the three colour differences and ignores alpha. On black, a grey of 20 gives 60 and
      // counts as ink; 19 gives 57 and does not.
      if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 60) continue;
      b.minX = std::min(b.minX, x);
      b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y);
      b.maxY = std::max(b.maxY, y);
      ++b.count;
    }
  }
  return b;
}

}  // namespace

TEST_F(TextRendererTest, LatinCyrillicAndChineseAllShow) {
  // Chinese comes from the fallback font, glyph by glyph.
  auto& fonts = text->fonts();
  EXPECT_NE(fonts.faceFile(fonts.find(U'D').face).find("DejaVuSans"), std::string::npos);
  EXPECT_NE(fonts.faceFile(fonts.find(U'Д').face).find("DejaVuSans"), std::string::npos);
  const auto fei = fonts.find(U'飞');
  // Glyph 0 is the missing-character box, so this shows a real glyph was found.
  EXPECT_NE(fei.glyph, 0u);
  EXPECT_NE(fonts.faceFile(fei.face).find("wqy"), std::string::npos) << fonts.faceFile(fei.face);

  std::string error;
  auto scene = SmokeScene::create(error);
  ASSERT_TRUE(scene) << error;
  scene->draw(*renderer, *text, size);
  const Image img = renderer->readPixels();
  // The background is sampled 4 pixels inside the first title's corner, so no letter may reach
  // that spot. The same colour serves all three titles.
  const glm::u8vec4 panel = at(img, SmokeScene::kTextLatin.position + glm::vec2(4, 4));
  for (const auto& rect : {SmokeScene::kTextLatin, SmokeScene::kTextCyrillic, SmokeScene::kTextChinese}) {
    const Box ink = inkIn(img, rect.position, rect.size, panel);
    EXPECT_GT(ink.count, 400) << rect.position.y;
    // Centred in its rectangle both ways, within a few pixels.
    const glm::vec2 centre = rect.position + rect.size * 0.5f;
    EXPECT_NEAR(ink.centre().x, centre.x, 6) << rect.position.y;
    EXPECT_NEAR(ink.centre().y, centre.y, 10) << rect.position.y;
  }
  // Outside the titles the panel stays clean.
  EXPECT_EQ(inkIn(img, {440, 430}, {60, 260}, panel).count, 0);
}

TEST_F(TextRendererTest, AlignsInsideItsRectangle) {
  const glm::vec2 pos(200, 200);
  const glm::vec2 rect(800, 300);
  const struct {
    HAlign h;
    VAlign v;
  } cases[] = {{HAlign::Left, VAlign::Top},      {HAlign::Centre, VAlign::Middle}, {HAlign::Right, VAlign::Bottom},
               {HAlign::Left, VAlign::Bottom},   {HAlign::Right, VAlign::Top}};
  for (const auto& c : cases) {
    renderer->beginFrame(size, {0, 0, 0, 1});
    TextStyle style;
    style.size = 48;
    style.horizontal = c.h;
    style.vertical = c.v;
    text->draw(*renderer, "Hello", pos, rect, style);
    // Searches the whole frame, not just the rectangle, so text that strays outside it moves the
    // box and fails the checks.
    const Box ink = inkIn(renderer->readPixels(), {0, 0}, size, {0, 0, 0, 255});
    ASSERT_GT(ink.count, 100);
    // The enum values pick the check: 0 for left or top, 1 for the middle, 2 for right or bottom.
    // Reordering either enum would pair cases with the wrong edge.
    const int h = static_cast<int>(c.h);
    const int v = static_cast<int>(c.v);
    if (h == 0) {
      EXPECT_NEAR(ink.minX, pos.x, 6);
    }
    if (h == 1) {
      EXPECT_NEAR(ink.centre().x, pos.x + rect.x / 2, 3);
    }
    if (h == 2) {
      EXPECT_NEAR(ink.maxX, pos.x + rect.x, 6);
    }
    if (v == 0) {
      // y grows upwards, so the top edge is 200 + 300 = 500.
      EXPECT_NEAR(ink.maxY, pos.y + rect.y, 16);
    }
    if (v == 1) {
      EXPECT_NEAR(ink.centre().y, pos.y + rect.y / 2, 8);
    }
    if (v == 2) {
      EXPECT_NEAR(ink.minY, pos.y, 16);
    }
  }
}

TEST_F(TextRendererTest, MeasuringScalesWithSizeAndCountsWrappedLines) {
  const glm::vec2 small = text->measure("Darts", 32);
  const glm::vec2 large = text->measure("Darts", 64);
  EXPECT_GT(small.x, 60);
  EXPECT_NEAR(large.x, 2 * small.x, 4);
  EXPECT_NEAR(large.y, 2 * small.y, 4);
  EXPECT_EQ(text->measure("", 32).x, 0);

  const glm::vec2 two = text->measure("Darts\nDarts", 32);
  // The height one more line adds. Later checks use it to count lines: n lines are small.y + (n -
  // 1) * lineStep high.
  const float lineStep = two.y - small.y;
  EXPECT_GT(lineStep, 30);
  EXPECT_NEAR(two.x, small.x, 0.5f);

  // Wrapping breaks at spaces; Chinese breaks between any two characters.
  const float pair = text->measure("Darts Darts", 32).x;
  // Two words fit with 2 to spare and the third wraps, giving two lines. The width must equal the
  // pair alone, so the space at the break adds nothing.
  const glm::vec2 wrapped = text->measure("Darts Darts Darts", 32, pair + 2);
  EXPECT_NEAR(wrapped.y, small.y + lineStep, 1);
  EXPECT_NEAR(wrapped.x, pair, 1);
  const float twoChars = text->measure("飞镖", 32).x;
  // Six characters at two per line make three lines, hence two extra steps.
  EXPECT_NEAR(text->measure("飞镖飞镖飞镖", 32, twoChars + 1).y, small.y + 2 * lineStep, 1);
  // A word longer than the width is broken where it overflows.
  EXPECT_NEAR(text->measure("Dartsdartsdarts", 32, small.x).y, small.y + 2 * lineStep, 1);
}

TEST_F(TextRendererTest, AFullAtlasIsEmptiedAndTextStillDraws) {
  std::string error;
  auto tiny = desktop::TextRenderer::create(error, {"DejaVu Sans", "WenQuanYi Micro Hei"}, 128);
  ASSERT_TRUE(tiny) << error;
  renderer->beginFrame(size, {0, 0, 0, 1});
  TextStyle style;
  style.size = 40;
  // 26 different capitals at size 40 do not fit together in so small an atlas, so it has to be
  // emptied partway through this one draw.
  tiny->draw(*renderer, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {0, 600}, {1280, 100}, style);
  renderer->endFrame();
  EXPECT_GT(tiny->atlasResets(), 0);
  renderer->beginFrame(size, {0, 0, 0, 1});
  tiny->draw(*renderer, "Darts", {0, 0}, {1280, 720}, style);
  // Looks only in the top left corner, which relies on the default alignment putting the word
  // there.
  EXPECT_GT(inkIn(renderer->readPixels(), {0, 600}, {300, 120}, {0, 0, 0, 255}).count, 200);
}

TEST(FontSet, FindsFamiliesOrFilesAndSaysWhatIsMissing) {
  std::string error;
  EXPECT_FALSE(desktop::FontSet::create({"No Such Font Family"}, error));
  EXPECT_NE(error.find("No Such Font Family"), std::string::npos) << error;
  // An empty list is a failure too, since there would be no main face.
  EXPECT_FALSE(desktop::FontSet::create({}, error));

  // A missing fallback is skipped; a file path works as well as a name.
  auto fonts = desktop::FontSet::create({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "No Such Font"}, error);
  ASSERT_TRUE(fonts) << error;
  EXPECT_EQ(fonts->faceCount(), 1);
  EXPECT_GT(fonts->metrics(fonts->find(U'M'), 32).advance, 10.0f);
  // A character no installed font has gets the main face's box, not a crash.
  const auto none = fonts->find(U'\U0010FFFD');
  EXPECT_EQ(none.face, 0);
  EXPECT_EQ(none.glyph, 0u);
}
