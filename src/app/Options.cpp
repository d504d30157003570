/*
 * Turns the command line into an Options value, and holds the help text and the naming of timed
 * screenshots. ParseOptions walks the arguments once, checks values as it meets them and returns
 * at the first fault with r.error set. Rules that tie options to each other wait until the walk is
 * over, so options may come in any order. When an option with a value is repeated, the last one
 * counts.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/Number.h"

#include "engine/Language.h"

namespace app {
namespace {

// True only if the whole text is a number that fits T. On false, out may still have been written,
// so callers give up instead of using it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return engine::ParseFloat(text, out);
  } else {
    // from_chars stops at the first character it cannot use: "12abc" yields 12 with end at the
    // "a", which the second test below refuses. It skips no leading space and takes no plus sign;
    // a number too big for T comes back as an error in ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

// "1,3,8.5": times in seconds, each 0 or more, in any order.
bool ParseTimes(std::string_view text, std::vector<float>& out) {
  // Emptied first, so a second --screenshot-at replaces the earlier list instead of adding to it.
  out.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    float t = 0.0f;
    // With no comma left, substr(0, npos) is the rest of the text. The isfinite test is needed
    // beside the sign test because a NaN compares false with 0 and would slip past it.
    if (!ParseNumber(text.substr(0, comma), t) || !std::isfinite(t) || t < 0.0f) return false;
    out.push_back(t);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    // Catches a trailing comma: "1," leaves nothing after the 1, and without this test the loop
    // would simply end and accept the list.
    if (text.empty()) return false;
  }
  // Empty text never enters the loop and is refused here.
  return !out.empty();
}

// The languages of the game's interface (its term table), as the match
// controller maps the device language onto them.
bool GameHasLanguage(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  // A language missing from these cases is refused by ParseOptions, so a translation added to the
  // game needs its case here, and its name in the error text there.
  switch (language) {
    case SystemLanguage::English:
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
    case SystemLanguage::Russian: return true;
    default: return false;
  }
}

}  // namespace

// Puts the time between stem and extension: "shot.png" at 1.5 becomes "shot-1.5.png", and at 3
// "shot-3.png".
std::string ScreenshotName(const std::string& base, float seconds) {
  std::string stem = base, ext;
  const std::size_t dot = base.rfind('.');
  const std::size_t slash = base.find_last_of('/');
  // A dot counts as the start of an extension only after the last slash. In "shots.d/frame" it
  // belongs to the folder, so the time goes at the very end.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    stem = base.substr(0, dot);
    ext = base.substr(dot);
  }
  std::string t = std::to_string(seconds);  // "1.500000": cut the zeros that say nothing
  // to_string writes six decimals, so the trim cannot get past the point: "10.000000" becomes
  // "10." and keeps its own zero. The next line then drops the bare point.
  t.erase(t.find_last_not_of('0') + 1);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return stem + "-" + t + ext;
}

// The defaults and ranges in this text are typed by hand, so a change to an option in ParseOptions
// has to be repeated here.
std::string Usage() {
  return "usage: darts [options]\n"
         "  An augmented-reality darts game: aim with your right arm (or the mouse or a finger),\n"
         "  throw with a forward thrust of the forearm (or a click), choose with K, J and L.\n"
         "\n"
         "options:\n"
         "  --scene NAME      open the scene file scenes/NAME.json (default: Splash, the\n"
         "                    logo, which opens DartsGame; DartsGame with --start)\n"
         "  --frames N        run N frames, then exit (default: run until quit)\n"
         "  --matches N       with --headless: exit once N matches have ended (their\n"
         "                    result screen is up); --stats then says how fast they ran\n"
         "  --fullscreen      open the window fullscreen (F11 toggles it, Escape quits)\n"
         "  --size WxH        the window's size in pixels (default: 1280x720; 720x1280 stands\n"
         "                    a phone up)\n"
         "  --offscreen       render without a display, on Mesa's software renderer\n"
         "                    (SDL's offscreen video driver); pair with --frames and --screenshot\n"
         "  --screenshot PNG  write the last frame to a PNG file (window or --offscreen)\n"
         "  --screenshot-at T1,T2,...\n"
         "                    with --screenshot shot.png: write shot-T1.png, shot-T2.png, ...\n"
         "                    at those game times in seconds, instead of the last frame\n"
         "  --headless        run without rendering or sound (tests, CI)\n"
         "  --fps N           frames per second of --headless and --offscreen runs: each\n"
         "                    frame steps the game by 1/N s (default: 60); the window\n"
         "                    follows the display and a steady clock instead\n"
         "  --stats           print the median and 99th percentile frame time at exit;\n"
         "                    headless, also the start-up time and how much faster than\n"
         "                    real time the game ran\n"
         "  --msaa N          anti-aliasing samples per pixel, 0 to 16 (default: 4 on a\n"
         "                    graphics card, 0 on a software renderer, where it costs too much)\n"
         "  --data DIR        folder of scenes and resources (default: $DARTS_DATA_DIR,\n"
         "                    else ../share/darts from the executable, else scenes/)\n"
         "  --language LANG   device language, e.g. en, ru, zh_CN, zh_TW (default: from LANG)\n"
         "  --seed N          seed of the random generator (default: 5489)\n"
         "  --start MODE      skip the menus: set a match up and play at once;\n"
         "                    MODE is single (one player) or two (two players)\n"
         "  --body SOURCE     who the body tracker sees: none (nobody, the default),\n"
         "                    recording (plays Data/joint_xyz over and over), demo\n"
         "                    (a synthetic player who aims at the board and throws) or\n"
         "                    camera (you, in front of the webcam; needs chromium and\n"
         "                    the camera page's packages: scripts/install-deps.sh)\n"
         "  --camera DEVICE   with --body camera: the webcam to use, by number (0, /dev/video1)\n"
         "                    or part of its name; a video file (MJPEG or Y4M) plays as the camera\n"
         "  --no-camera-view  with --body camera: no camera picture behind the 3D scene\n"
         "  --record-body FILE  write every tracked body frame to FILE as a joint file\n"
         "  --body-file FILE  with --body recording: play FILE instead of Data/joint_xyz\n"
         "  --help            show this text\n"
         "\n"
         "With no display (neither DISPLAY nor WAYLAND_DISPLAY set) the window cannot open:\n"
         "a run of --frames N renders offscreen instead; a run until quit says what to\n"
         "run and exits with code 2. --offscreen and --headless choose for themselves.\n"
         "\n"
         "exit codes: 0 done, 1 the window, renderer or screenshot failed,\n"
         "            2 bad command line, broken scene file or no display\n";
}

// Expects the arguments without the program's name, since the first one is already read as an
// option. On a fault the options hold whatever was read so far, so look at the error before using
// them.
ParseResult ParseOptions(const std::vector<std::string_view>& args) {
  ParseResult r;
  Options& o = r.options;
  bool headless = false, offscreen = false, sceneGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it as an
    // option. Whatever comes next is taken, even if it starts with dashes: "--scene --stats" asks
    // for a scene called "--stats". On failure the error is already set, and the caller just
    // returns r.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        r.error = std::string(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      // The walk goes on after this, so a later bad argument still sets an error beside the help
      // flag.
      o.help = true;
    } else if (a == "--headless") {
      o.mode = Mode::Headless;
      // The mode keeps only the last choice, so these flags remember that both were asked for, and
      // the check at the end can refuse the pair.
      headless = true;
    } else if (a == "--offscreen") {
      o.mode = Mode::Offscreen;
      offscreen = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return r;
      // An empty name would look like no --screenshot at all to the checks after the loop.
      if (v.empty()) {
        r.error = "--screenshot needs a file name";
        return r;
      }
      o.screenshot = std::string(v);
    } else if (a == "--screenshot-at") {
      if (!value(v)) return r;
      if (!ParseTimes(v, o.screenshotAt)) {
        r.error = "--screenshot-at takes game times in seconds, 0 or more, split by commas (1,3,8.5)";
        return r;
      }
    } else if (a == "--size") {
      if (!value(v)) return r;
      const std::size_t x = v.find('x');
      // For "1280x720" the x is at 4, giving "1280" and "720". Only the first x splits, so "1x2x3"
      // fails on the "2x3" left for the height. Both limits are themselves allowed.
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
          o.height > 8192) {
        r.error = "--size takes WIDTHxHEIGHT in pixels, each from 16 to 8192 (1920x1080, 720x1280)";
        return r;
      }
    } else if (a == "--scene") {
      if (!value(v)) return r;
      o.scene = std::string(v);
      sceneGiven = true;
    } else if (a == "--data") {
      if (!value(v)) return r;
      o.dataDir = std::string(v);
    } else if (a == "--language") {
      if (!value(v)) return r;
      // Parsed here only to check it: the text itself is stored, and OpenWorld parses it again.
      // Without this option OpenWorld takes the language from the environment.
      if (!GameHasLanguage(engine::ParseLanguage(v))) {
        r.error = "--language " + std::string(v) +
                  ": the game has no such language; it plays in en (English), ru (Russian), zh_CN (Chinese, "
                  "simplified) and zh_TW (Chinese, traditional)";
        return r;
      }
      o.language = std::string(v);
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // Negative counts are refused because a negative value stands for running until quit. 0 is a
      // valid count: the headless loop then steps no frame.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        r.error = "--frames takes a whole number of frames, 0 or more";
        return r;
      }
    } else if (a == "--matches") {
      if (!value(v)) return r;
      // Starts at 1 because the headless loop looks for ended matches only when the number is
      // above 0.
      if (!ParseNumber(v, o.matches) || o.matches < 1) {
        r.error = "--matches takes a whole number of matches, 1 or more";
        return r;
      }
    } else if (a == "--fps") {
      if (!value(v)) return r;
      // The range keeps the fixed step, 1/fps, between 0.001 and 1 second. A NaN would pass both
      // comparisons, hence isfinite.
      if (!ParseNumber(v, o.fps) || !std::isfinite(o.fps) || o.fps < 1.0f || o.fps > 1000.0f) {
        r.error = "--fps takes a frame rate from 1 to 1000";
        return r;
      }
    } else if (a == "--msaa") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.msaa) || o.msaa < 0 || o.msaa > 16) {
        r.error = "--msaa takes a number of samples from 0 to 16";
        return r;
      }
    } else if (a == "--start") {
      if (!value(v)) return r;
      // Single is 0, so a given --start is recognised by a value of 0 or more, here and in
      // OpenWorld, and not by a nonzero one.
      if (v == "single") {
        o.start = 0;
      } else if (v == "two") {
        o.start = 1;
      } else {
        r.error = "--start takes single or two";
        return r;
      }
    } else if (a == "--body") {
      if (!value(v)) return r;
      if (v == "none") {
        o.body = BodySource::None;
      } else if (v == "recording") {
        o.body = BodySource::Recording;
      } else if (v == "demo") {
        o.body = BodySource::Demo;
      } else if (v == "camera") {
        o.body = BodySource::Camera;
      } else {
        r.error = "--body takes none, recording, demo or camera";
        return r;
      }
    } else if (a == "--camera") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "--camera needs a camera's number or name, or a video file";
        return r;
      }
      o.camera = std::string(v);
    } else if (a == "--no-camera-view") {
      // Accepted with any body source; unlike --camera, it is not checked against --body after the
      // loop.
      o.cameraView = false;
    } else if (a == "--record-body" || a == "--body-file") {
      // Both options need a non-empty file name, so they share the checks, and the conditional
      // below picks the field to fill. Only --body-file is later tied to a body source.
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = std::string(a) + " needs a file name";
        return r;
      }
      (a == "--record-body" ? o.recordBody : o.bodyFile) = std::string(v);
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // No range test follows, because ParseNumber already fails on a number that does not fit the
      // seed's type.
      if (!ParseNumber(v, o.seed)) {
        r.error = "--seed takes a whole number from 0 to 4294967295";
        return r;
      }
    } else {
      r.error = "unknown option " + std::string(a);
      return r;
    }
  }
  // Chosen after the loop because --start may come after other options. A scene given by name is
  // kept even with --start.
  if (!sceneGiven) o.scene = o.start >= 0 ? "DartsGame" : "Splash";
  // The first rule broken is the one reported; the others wait for the next run. Checking here
  // lets "--camera 0 --body camera" work as well as the reverse order.
  if (!o.camera.empty() && o.body != BodySource::Camera) {
    r.error = "--camera chooses the webcam of --body camera: add --body camera";
  } else if (!o.bodyFile.empty() && o.body != BodySource::Recording) {
    r.error = "--body-file is the joint file of --body recording: add --body recording";
  } else if (headless && offscreen) {
    r.error = "--headless and --offscreen exclude each other: --offscreen renders, --headless does not";
  } else if (headless && !o.screenshot.empty()) {
    r.error = "--screenshot needs rendering: use it with the window or --offscreen, not --headless";
  } else if (!o.screenshotAt.empty() && o.screenshot.empty()) {
    r.error = "--screenshot-at needs --screenshot NAME.png to name the pictures";
  } else if (o.matches >= 0 && !headless) {
    r.error = "--matches counts the matches of a headless run: add --headless";
  }
  return r;
}

}  // namespace app
