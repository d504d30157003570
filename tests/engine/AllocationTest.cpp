// A frame in steady state allocates nothing: 1,000 behaviours stepping and
// 100 sequences waiting. Counted with a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/WorldFixture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Spinner : public engine::Behaviour {
  ENGINE_BEHAVIOUR(Spinner)
 public:
  float angle = 0.0f;
  engine::Sequence Pulse() {
    for (;;) co_await engine::WaitSeconds{0.5f};
  }

 protected:
  void OnFrame() override { angle += Time().deltaTime * 90.0f; }
};

class Allocation : public test::WorldFixture {};

TEST_F(Allocation, SteadyFrameAllocatesNothing) {
  for (int i = 0; i < 1000; ++i) {
    Spinner& s = world.CreateObject("spinner").Add<Spinner>();
    if (i % 10 == 0) s.StartSequence("Pulse", s.Pulse());
  }
  Frames(5);  // warm up: first steps, first resumptions
  const long before = gAllocations.load();
  Frames(60);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(world.RunningSequenceCount(), 100u);
}

}  // namespace
