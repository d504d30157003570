// darts: the game's executable. Parses the command line, opens the scene
// and runs the main loop.

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "engine/Language.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

int RunHeadless(const app::Options& options) {
  engine::WorldConfig config;
  if (!options.dataDir.empty()) config.dataDir = options.dataDir;
  config.seed = options.seed;
  config.language = options.language ? engine::ParseLanguage(*options.language) : engine::LanguageFromEnvironment();
  engine::World world(config);
  app::RegisterGameTypes(world.types());

  const engine::SceneLoadResult loaded = world.LoadScene(options.scene);
  if (!loaded.ok) {
    std::fprintf(stderr, "darts: %s\n", loaded.error.c_str());
    return 2;
  }
  engine::Log::Info("darts: scene \"" + options.scene + "\" running headless" +
                    (options.frames >= 0 ? " for " + std::to_string(options.frames) + " frames" : ""));
  const float delta = 1.0f / options.fps;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    world.input().BeginFrame();
    world.Step(delta);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "darts: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  return RunHeadless(parsed.options);
}
