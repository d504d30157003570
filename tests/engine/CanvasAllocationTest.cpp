// The canvas's per-frame queries allocate nothing once their lists have
// grown: the hit test the cursor makes every frame and the draw list the
// renderer collects. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasDrawList.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "support/WorldFixture.h"
#include "support/CountingAllocator.h"

namespace {

class CanvasAllocation : public test::WorldFixture {};

TEST_F(CanvasAllocation, HitTestsAndDrawListsAllocateNothingInSteadyState) {
  for (int c = 0; c < 2; ++c) {
    auto& canvas = world.CreateObject("Canvas" + std::to_string(c)).Add<engine::Canvas>();
    canvas.sortingOrder = 1 - c;
    for (int i = 0; i < 150; ++i) {
      auto& panel = world.CreateObject("Panel", &canvas.object()).Add<engine::Image>();
      panel.anchoredPosition = {static_cast<float>(i * 7 % 900) - 450.0f, static_cast<float>(i * 13 % 500) - 250.0f};
      auto& label = world.CreateObject("Label", &panel.object()).Add<engine::Text>();
      label.text = "a label long enough to live on the heap";
    }
  }
  auto* canvas = world.Find("Canvas0")->Get<engine::Canvas>();
  std::vector<engine::Graphic*> hits;
  engine::CanvasDrawList list;
  auto frame = [&](int i) {
    canvas->Raycast({static_cast<float>(i % 1280), 360.0f}, hits);
    (void)canvas->Topmost({640.0f, static_cast<float>(i % 720)});
    list.Collect(world);
  };
  for (int i = 0; i < 1280; ++i) frame(i);  // let the lists grow to their largest
  const long before = test::AllocationCount();
  for (int i = 0; i < 1280; i += 7) frame(i);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_EQ(list.items().size(), 600u);
}

}  // namespace
