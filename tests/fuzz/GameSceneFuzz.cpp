// libFuzzer target of the scene loader with every game behaviour type
// registered: any text is loaded and plays a few frames, or is refused with
// a message; it never crashes. Seeds: tests/fuzz/corpus/game_scene (the
// game's own scenes and small scenes of single behaviours); dictionary:
// tests/fuzz/game_scene.dict.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input/ARInputController.h"
#include "game/GameEventManager.h"
#include "match/GameMain.h"
#include "match/WaveManager.h"
#include "play/Factory.h"
#include "play/PlayerController.h"
#include "play/SoundManager.h"
#include "ui/UIManager.h"

namespace {

// Every class-wide slot of the game back to its first state, so that one
// input cannot leave a manager behind for the next.
void ResetGameClassState() {
  app::ResetGameClassState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink(nullptr);
    return true;
  }();
  (void)quiet;
  {
    engine::World world;
    app::RegisterGameTypes(world.types());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SceneLoadResult result = world.LoadSceneText(text, "fuzz.json");
    if (!result.ok && result.error.empty()) __builtin_trap();  // a refusal always says why
    if (result.ok)
      for (int i = 0; i < 4; ++i) world.Step(1.0f / 30.0f);
  }
  ResetGameClassState();
  return 0;
}
