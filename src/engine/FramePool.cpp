#include "engine/FramePool.h"

#include <new>

namespace engine {
namespace {

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, so it needs no destruction at exit: a sequence freed while the
// program ends still finds its lists. The blocks kept stay reachable.
struct Lists {
  FreeBlock* head[FramePool::kClasses];
  std::size_t kept[FramePool::kClasses];
  FramePool::Counts counts;
};

thread_local Lists tLists{};

// The class of a frame of `size` bytes; kClasses when none fits.
std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / FramePool::kClassBytes;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ++tLists.counts.tooLarge;
    return ::operator new(size);
  }
  if (FreeBlock* block = tLists.head[c]) {
    tLists.head[c] = block->next;
    --tLists.kept[c];
    ++tLists.counts.reused;
    return block;
  }
  ++tLists.counts.fromHeap;
  return ::operator new((c + 1) * kClassBytes);
}

void FramePool::Reserve(std::size_t size, std::size_t blocks) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return;
  while (tLists.kept[c] < blocks && tLists.kept[c] < kMaxKept) {
    ++tLists.counts.fromHeap;
    Release(::operator new((c + 1) * kClassBytes), size);
  }
}

void FramePool::Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block, size);
    return;
  }
  if (tLists.kept[c] >= kMaxKept) {
    ++tLists.counts.returned;
    ::operator delete(block, (c + 1) * kClassBytes);
    return;
  }
  auto* free = ::new (block) FreeBlock{tLists.head[c]};
  tLists.head[c] = free;
  ++tLists.kept[c];
}

FramePool::Counts FramePool::counts() { return tLists.counts; }

std::size_t FramePool::kept(std::size_t size) {
  const std::size_t c = ClassOf(size);
  return c < kClasses ? tLists.kept[c] : 0;
}

}  // namespace engine
