#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at text[i] and moves i past it. Malformed, overlong
// or surrogate sequences give U+FFFD and skip one byte, so bad text never
// stops the decoding. i must be < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& i);

std::u32string decodeUtf8(std::string_view text);

}  // namespace desktop
