// A steady frame of the RenderTest scene through the scene renderer and the
// scene audio allocates nothing of ours: the upload caches, the draw lists
// and the particle buffer are all reused. Counted with a replaced global
// operator new (the GL driver's own C allocations are not counted).
#include "OffscreenFixture.h"

#include "desktop/AudioDevice.h"
#include "desktop/SceneAudio.h"
#include "desktop/SceneRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Under AddressSanitizer the GL driver's own C++ (LLVM) allocates through the
// sanitizer's operator new and would free through ours: no counting there.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class SceneAllocation : public OffscreenFixture {};

TEST_F(SceneAllocation, ASteadyFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
  setenv("ALSOFT_DRIVERS", "null", 1);
  desktop::AudioDevice audio;
  {
    engine::WorldConfig config;
    config.dataDir = DARTS_DATA_DIR;
    engine::World world(config);
    ASSERT_TRUE(world.LoadScene("RenderTest").ok);
    desktop::SceneRenderer scene(*renderer, *text);
    desktop::SceneAudio sound(audio);
    auto frame = [&] {
      world.input().BeginFrame();
      world.Step(1.0f / 60.0f);
      scene.render(world, size);
      sound.sync(world);
      renderer->finish();
    };
    for (int i = 0; i < 5; ++i) frame();  // uploads, glyphs, first steps
    const long before = gAllocations.load();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(gAllocations.load() - before, 0);
  }
}

}  // namespace
