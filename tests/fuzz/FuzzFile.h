#pragma once
// For fuzz targets of readers that take a file: the input written to a file
// of this process's own, under a fresh data folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A data folder of this process: /tmp/darts_fuzz_<pid>.
inline const std::filesystem::path& DataDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("darts_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Writes the bytes to `relative` under DataDir() and returns the full path.
inline std::filesystem::path WriteInput(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = DataDir() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace fuzz
