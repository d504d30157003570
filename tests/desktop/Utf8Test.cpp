#include "desktop/Utf8.h"

#include <gtest/gtest.h>

using desktop::decodeUtf8;

TEST(Utf8, DecodesTheThreeScriptsAndAstralPlanes) {
  EXPECT_EQ(decodeUtf8("Darts"), U"Darts");
  EXPECT_EQ(decodeUtf8("Дартс"), U"Дартс");
  EXPECT_EQ(decodeUtf8("飞镖"), U"飞镖");
  EXPECT_EQ(decodeUtf8("\xF0\x9F\x8E\xAF"), U"\U0001F3AF");
  EXPECT_EQ(decodeUtf8(""), U"");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  const char32_t R = desktop::kReplacementChar;
  const struct {
    const char* bytes;
    std::u32string expected;
  } cases[] = {
      {"a\xC3", {U'a', R}},                 // cut short at the end
      {"\xC0\xAF", {R, R}},                 // overlong '/'
      {"\xED\xA0\x80", {R, R, R}},          // a UTF-16 surrogate
      {"\x80x", {R, U'x'}},                 // stray continuation byte
      {"\xE9\xA3x", {R, R, U'x'}},          // broken sequence, then text goes on
      {"\xF4\x90\x80\x80", {R, R, R, R}},   // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
}
