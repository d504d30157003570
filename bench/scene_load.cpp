// Loading a scene file of N top-level objects, each with a child, the last
// object referring to the first: the loader's time grows linearly with N
// (it once searched the new objects over for every object and reference).
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string SceneOf(int objects) {
  std::string text = R"({"objects":[)";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) text += ",";
    text += R"({"name":"O)" + std::to_string(i) + R"(","children":[{"name":"C"}]})";
  }
  text += R"(,{"name":"Last","behaviours":[{"type":"Camera"}]}]})";
  return text;
}

void BM_LoadSceneOfObjects(benchmark::State& state) {
  const std::string text = SceneOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::World world;
    const auto result = world.LoadSceneText(text, "Bench.json");
    if (!result.ok) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(world.RootCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSceneOfObjects)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
