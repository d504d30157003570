#pragma once
// Memory for the frames of timed sequences (their coroutine frames). A
// sequence's frame comes from a free list of blocks of its size class and
// goes back to it when the sequence ends, so the sequences a landing or a
// menu starts over and over allocate nothing once each has run once.
//
// Frames larger than the largest class, and blocks beyond the number a
// class keeps, go to and from the heap as before: the pool never refuses
// and never hands a block out twice. The lists are per thread.

#include <cstddef>

namespace engine {

class FramePool {
 public:
  static constexpr std::size_t kClassBytes = 64;   // classes are 64, 128, ... bytes
  static constexpr std::size_t kClasses = 32;      // up to 2 KB a frame
  static constexpr std::size_t kMaxKept = 512;     // free blocks a class keeps at most

  // Makes sure the class of `size` keeps at least `blocks` free blocks (up
  // to kMaxKept), taken from the heap now rather than in play.
  static void Reserve(std::size_t size, std::size_t blocks);
  static void* Allocate(std::size_t size);
  static void Release(void* block, std::size_t size) noexcept;

  // What this thread's pool has done, for tests and benchmarks.
  struct Counts {
    long fromHeap = 0;   // blocks of a class taken from the heap (the list was empty)
    long reused = 0;     // blocks handed out again from a list
    long tooLarge = 0;   // frames larger than any class, from the heap
    long returned = 0;   // blocks given back to the heap (the class kept enough)
  };
  static Counts counts();
  static std::size_t kept(std::size_t size);  // free blocks kept in the class of that size
};

}  // namespace engine
