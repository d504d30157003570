#pragma once
// A look at a PNG file's chunks before it is decoded: the decoder sizes its
// buffers from the lengths the chunks claim, so a few bytes claiming 2 GB
// would make it allocate 2 GB.

#include <string>
#include <string_view>

namespace engine {

bool LooksLikePng(std::string_view bytes);  // starts with the PNG signature

// Empty when every chunk up to the end chunk lies within the file; else what
// is wrong ("chunk 3 claims 2097152000 bytes; the file holds 52 more").
std::string PngChunkFault(std::string_view bytes);

}  // namespace engine
