// Turns rendered frames (frame_0000.png, frame_0001.png, ...) into the camera
// test clip: one MJPEG file, a JPEG per frame, that the browser's fake camera
// plays at 30 frames a second, over and over. Each frame carries its own
// number as a stamp in the top-left corner, so a test can tell which clip
// frame a result belongs to (the page skips frames it has no time for).
//
//   make_clip FRAMES_DIR OUT.mjpeg [QUALITY]
//
// The stamp: 8 square cells of kCell pixels in a row from (kMargin, kMargin);
// cell i is white for bit i of the frame number (0..127), black for 0; cell 7
// makes the count of white cells even.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kCell = 20;    // pixels, at 640x480
constexpr int kMargin = 8;   // pixels from the top and left edges

void Stamp(std::vector<unsigned char>& rgb, int width, int number) {
  int ones = 0;
  for (int bit = 0; bit < 8; ++bit) {
    bool white = bit < 7 ? (number >> bit) & 1 : (ones % 2) == 1;
    ones += white ? 1 : 0;
    for (int y = kMargin; y < kMargin + kCell; ++y)
      for (int x = kMargin + bit * kCell; x < kMargin + (bit + 1) * kCell; ++x)
        for (int c = 0; c < 3; ++c) rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = white ? 255 : 0;
  }
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_clip FRAMES_DIR OUT.mjpeg [QUALITY]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int quality = argc > 3 ? std::stoi(argv[3]) : 80;
  std::vector<unsigned char> clip;
  int frames = 0;
  for (;; ++frames) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04d.png", frames);
    const std::filesystem::path path = dir / name;
    if (!std::filesystem::exists(path)) break;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!pixels) {
      std::fprintf(stderr, "make_clip: cannot read %s\n", path.c_str());
      return 1;
    }
    std::vector<unsigned char> rgb(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(pixels);
    if (frames > 127 || w < kMargin + 8 * kCell || h < kMargin + kCell) {
      std::fprintf(stderr, "make_clip: %s: too many frames or too small for the stamp\n", path.c_str());
      return 1;
    }
    Stamp(rgb, w, frames);
    stbi_write_jpg_to_func(Append, &clip, w, h, 3, rgb.data(), quality);
  }
  if (frames == 0) {
    std::fprintf(stderr, "make_clip: no frame_0000.png in %s\n", dir.c_str());
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out || std::fwrite(clip.data(), 1, clip.size(), out) != clip.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_clip: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("make_clip: %d frames, %zu bytes -> %s\n", frames, clip.size(), argv[2]);
  return 0;
}
