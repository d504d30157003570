// libFuzzer target: any text given to the scene loader is either loaded or
// refused with a message; it never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink(nullptr);
    return true;
  }();
  (void)quiet;
  engine::World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::SceneLoadResult result = world.LoadSceneText(text, "fuzz.json");
  if (!result.ok && result.error.empty()) __builtin_trap();  // a refusal always says why
  world.Step(1.0f / 60.0f);
  return 0;
}
