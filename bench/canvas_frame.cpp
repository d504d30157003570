// The canvas's per-frame work: collecting the draw list of 210 controls
// (panels, rows and labels, three levels deep), the hit test the cursor makes
// every frame, and a frame of 100 running tweens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasDrawList.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "tween/Tween.h"

namespace {

// The clock is declared before the world, so it is built first and destroyed last, and the pointer
// the world's config holds stays valid. Copying or moving a scene would leave that pointer on the
// old clock.
struct CanvasScene {
  engine::ManualClock clock;
  engine::World world{[this] {
    engine::WorldConfig c;
    c.realClock = &clock;
    return c;
  }()};
  engine::Canvas* canvas = nullptr;

  CanvasScene() {
    canvas = &world.CreateObject("CanvasGame").Add<engine::Canvas>();
    for (int p = 0; p < 10; ++p) {
      auto& panel = world.CreateObject("Panel", &canvas->object()).Add<engine::Image>();
      panel.sizeDelta = {600, 400};
      // Panels start 60 units apart, from -300 to 240, but are 600 wide, so neighbours overlap and
      // a cursor point can lie over several.
      panel.anchoredPosition = {static_cast<float>(p * 60 - 300), 0};
      for (int r = 0; r < 10; ++r) {
        auto& row = world.CreateObject("Row", &panel.object()).Add<engine::Image>();
        // Each row takes a tenth of its panel's height: row 3 spans anchors 0.3 to 0.4.
        row.anchorMin = {0, 0.1f * static_cast<float>(r)};
        row.anchorMax = {1, 0.1f * static_cast<float>(r + 1)};
        row.sizeDelta = {0, 0};
        row.fillMethod = engine::FillMethod::Radial360;
        auto& label = world.CreateObject("Label", &row.object()).Add<engine::Text>();
        label.text = "Очки 301";
      }
    }
  }
};

void BM_CanvasDrawList(benchmark::State& state) {
  CanvasScene scene;
  engine::CanvasDrawList list;
  for (auto _ : state) {
    list.Collect(scene.world);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_CanvasDrawList);

void BM_CanvasRaycast(benchmark::State& state) {
  CanvasScene scene;
  std::vector<engine::Graphic*> hits;
  float x = 0.0f;
  for (auto _ : state) {
    // The cursor sweeps right in steps of 7, reaches 1281, then restarts at 0, so hits vary
    // between iterations.
    x = x > 1280.0f ? 0.0f : x + 7.0f;
    scene.canvas->Raycast({x, 360.0f}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_CanvasRaycast);

void BM_TweenFrame(benchmark::State& state) {
  CanvasScene scene;
  std::vector<engine::Image*> images;
  scene.canvas->object().GetAllInChildren(images);
  // The scene must hold at least 100 images; its 10 panels and 100 rows give 110. A duration of
  // 1e9 seconds keeps every tween running throughout.
  for (int i = 0; i < 100; ++i) {
    tween::Alpha(*images[static_cast<std::size_t>(i)], 0.0f, 1e9f).SetEase(tween::Ease::OutElastic);
  }
  for (auto _ : state) scene.world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_TweenFrame);

}  // namespace
