#pragma once
// The darts command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DemoPlayer.h"

namespace app {

// How the game shows itself.
enum class Mode {
  Window,     // a desktop window (the default)
  Offscreen,  // rendered with no display (SDL's offscreen driver on Mesa's software renderer)
  Headless,   // no rendering and no sound at all
};

struct Options {
  std::string scene = "DartsGame";  // scene file to open, by name; the command line's default is Splash (DartsGame with --start)
  std::string dataDir;          // empty: the default data folder
  std::optional<std::string> language;  // device language override ("zh_TW", "ru", "English", ...)
  int frames = -1;              // frames to run before exiting; -1: until quit
  int matches = -1;             // headless: exit once this many matches have shown their result; -1: no limit
  float fps = 60.0f;            // frames per second of headless and offscreen runs (fixed game delta 1/fps)
  std::uint32_t seed = 5489u;   // random seed
  Mode mode = Mode::Window;
  std::string screenshot;       // PNG written after the last frame; empty: none
  std::vector<float> screenshotAt;  // game times (s) to write screenshot-T.png at instead
  bool stats = false;           // print the median and 99th percentile frame time at exit
  int msaa = -1;                // anti-aliasing samples per pixel; -1: 4 on a graphics card, 0 on a software renderer
  bool fullscreen = false;      // open the window fullscreen (F11 toggles)
  int width = 1280;             // window (or offscreen picture) size, pixels
  int height = 720;
  bool help = false;
  std::int32_t start = -1;              // --start: -1 the menus, 0 a single-player match, 1 a two-player match
  BodySource body = BodySource::None;   // --body: who stands in front of the camera
  std::string camera;           // --camera: which webcam (a name or number), or a clip file played as one; empty: the default
  bool cameraView = true;       // the camera picture behind the 3D scene (--no-camera-view turns it off)
  std::string recordBody;       // --record-body: joint file written with every tracked frame; empty: none
  std::string bodyFile;         // --body-file: joint file that --body recording plays; empty: Data/joint_xyz
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is sound
};

ParseResult ParseOptions(const std::vector<std::string_view>& args);
// The picture of --screenshot-at: "shot.png" at 1.5 s is "shot-1.5.png".
std::string ScreenshotName(const std::string& base, float seconds);
std::string Usage();

}  // namespace app
