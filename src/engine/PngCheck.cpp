/*
 * Walks the chunks of a PNG held in memory by the lengths they claim, without reading their data,
 * and stops at the end chunk or at the first claim that runs past the bytes.
 */
#include "engine/PngCheck.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Through unsigned char, since a negative char would set all the higher bits.
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

bool LooksLikePng(std::string_view bytes) { return bytes.starts_with(kSignature); }

std::string PngChunkFault(std::string_view bytes) {
  if (!LooksLikePng(bytes)) return "no PNG signature";
  std::size_t at = kSignature.size();
  for (int chunk = 1;; ++chunk) {
    if (bytes.size() - at < 12) return "the file ends inside chunk " + std::to_string(chunk);
    const std::uint64_t length = BigEndian32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::uint64_t left = bytes.size() - at - 12;  // after this chunk's length, type and checksum
    if (length > left)
      return "chunk " + std::to_string(chunk) + " claims " + std::to_string(length) + " bytes; the file holds " +
             std::to_string(left) + " more";
    if (type == "IEND") return {};
    // The check above keeps at within the file, so size minus at cannot wrap: a 13-byte chunk at 8
    // moves it to 33.
    at += 12 + static_cast<std::size_t>(length);
  }
}

}  // namespace engine
