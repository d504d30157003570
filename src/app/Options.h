#pragma once
// The darts command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
  std::string scene = "DartsGame";  // scene file to open, by name
  std::string dataDir;          // empty: the default data folder
  std::optional<std::string> language;  // device language override ("zh_TW", "ru", "English", ...)
  int frames = -1;              // frames to run before exiting; -1: until quit
  float fps = 60.0f;            // frame rate of headless runs (frames per second)
  std::uint32_t seed = 5489u;   // random seed
  bool headless = true;         // no window
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is sound
};

ParseResult ParseOptions(const std::vector<std::string_view>& args);
std::string Usage();

}  // namespace app
