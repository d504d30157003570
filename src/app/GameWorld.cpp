#include "app/GameWorld.h"

#include "app/GameTypes.h"
#include "engine/Language.h"

namespace app {

std::unique_ptr<engine::World> OpenWorld(const Options& options, int width, int height, std::string& error) {
  engine::WorldConfig config;
  if (!options.dataDir.empty()) config.dataDir = options.dataDir;
  config.seed = options.seed;
  config.language = options.language ? engine::ParseLanguage(*options.language) : engine::LanguageFromEnvironment();
  config.screenWidth = width;
  config.screenHeight = height;
  auto world = std::make_unique<engine::World>(config);
  RegisterGameTypes(world->types());
  const engine::SceneLoadResult loaded = world->LoadScene(options.scene);
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return world;
}

}  // namespace app
