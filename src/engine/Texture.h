#pragma once
// An image in memory for drawing: 8-bit RGBA pixels, rows from the top of
// the picture down. Loaded by path from a PNG file; the desktop layer
// uploads the pixels. Where the resources decode on use (headless), a load
// checks the file and reads its size, and the pixels are decoded when first
// asked for; a picture that then fails to decode logs it and is transparent.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class Texture {
 public:
  static constexpr std::array<std::string_view, 1> kExtensions{".png"};
  // Pixels a side at most: what every renderer the game runs on can draw,
  // and a bound on what a file's header can make the reader allocate.
  static constexpr int kMaxSide = 8192;
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, Resources& from);
  // An image made in code: width x height x 4 bytes, top row first.
  static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                         std::vector<std::uint8_t> rgba);

  const std::string& name() const { return name_; }  // the file name without extension
  int width() const { return width_; }               // pixels
  int height() const { return height_; }             // pixels
  const std::vector<std::uint8_t>& pixels() const;  // RGBA, top row first
  bool decoded() const { return file_.empty() || decodedOnUse_; }  // pixels in memory

 private:
  void DecodeOnUse() const;

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  std::string file_;  // the file still to decode; empty once decoded at load or made in code
  mutable std::once_flag decodeOnce_;
  mutable bool decodedOnUse_ = false;
};

}  // namespace engine
