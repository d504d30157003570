#include "app/GameWorld.h"

#include "app/DataFolder.h"
#include "app/DemoPlayer.h"
#include "app/GameTypes.h"
#include "app/QuickStart.h"
#include "engine/Language.h"

namespace app {

std::unique_ptr<engine::World> OpenWorld(const Options& options, int width, int height, std::string& error,
                                         const engine::Clock* realClock) {
  engine::WorldConfig config;
  config.realClock = realClock;
  config.dataDir = options.dataDir.empty() ? GameDataDir() : std::filesystem::path(options.dataDir);
  config.seed = options.seed;
  config.language = options.language ? engine::ParseLanguage(*options.language) : engine::LanguageFromEnvironment();
  config.screenWidth = width;
  config.screenHeight = height;
  // Headless, nothing is drawn or heard: pictures and sounds are only
  // measured at load and decoded if something asks for them.
  config.decodeOnUse = options.mode == Mode::Headless;
  auto world = std::make_unique<engine::World>(config);
  RegisterGameTypes(world->types());
  const engine::SceneLoadResult loaded = world->LoadScene(options.scene);
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  // The body joins the scene that has the input controller: at once, or
  // when the splash has loaded the game.
  if (options.scene != "Splash") ConnectBody(*world, options.body);
  const BodySource body = options.body;
  world->AddSceneLoadedHook([body](engine::World& w, const engine::SceneLoadResult& result) {
    if (result.ok) ConnectBody(w, body);
  });
  if (options.start >= 0) {
    // After the first frame, once the match controller has had its first step.
    const std::int32_t mode = options.start;
    auto pending = std::make_shared<bool>(true);
    world->AddFrameHook([mode, pending](engine::World& w) {
      if (!*pending) return;
      *pending = false;
      StartMatchNow(w, mode);
    });
  }
  return world;
}

}  // namespace app
