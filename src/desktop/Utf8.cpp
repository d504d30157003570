/*
 * Decodes UTF-8 strictly, one code point per call, with decodeUtf8() looping until the input is
 * used up.
 */
#include "desktop/Utf8.h"

namespace desktop {

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1Fu;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0Fu;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07u;
    min = 0x10000;
  } else {
    ++i;
    return kReplacementChar;
  }
  if (i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return kReplacementChar;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacementChar;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so this is enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(nextCodePoint(text, i));
  return out;
}

}  // namespace desktop
