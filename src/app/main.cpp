// darts: the game's executable. Parses the command line, then runs the game
// in a window (the default), offscreen or headless.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Loops.h"
#include "app/Options.h"

namespace {
// Taken before main runs, so the start-up time --stats prints covers all of it
// but the loading of the program itself.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "darts: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (options.mode == app::Mode::Headless) return app::RunHeadless(options, kProcessStart);
#if DARTS_WITH_DESKTOP
  return app::RunDesktop(options, kProcessStart);
#else
  std::fputs("darts: this build has no window (DARTS_DESKTOP is off): run it with --headless\n", stderr);
  return 2;
#endif
}
