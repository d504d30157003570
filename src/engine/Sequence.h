#pragma once
// Timed sequences: C++20 coroutines owned by one behaviour. A routine returns
// Sequence and waits with
//   co_await WaitSeconds{s};     // s seconds of game time (0: a later frame)
//   co_await NextFrame{};        // the next frame
//   co_await WaitUntilEnds{id};  // until another sequence has ended
// The world resumes waiting sequences once per frame, after the per-frame
// steps; a wait never ends within the frame step that began it.

#include "engine/Coroutine.h"
#include "engine/FramePool.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;

using SequenceId = std::uint64_t;  // 0: no sequence

struct WaitSeconds {
  float seconds = 0.0f;
};
struct NextFrame {};
struct WaitUntilEnds {
  SequenceId id = 0;
};

class Sequence {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame, Sequence };

    World* world = nullptr;
    Wait wait = Wait::None;
    double wakeTime = 0.0;          // game time at which a Seconds wait ends
    std::uint64_t suspendFrame = 0;  // frame in which it began waiting
    SequenceId waitFor = 0;
    std::exception_ptr failure;

    // Frames come from the sequences' own pool (FramePool.h).
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Release(frame, size); }

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    coro::suspend_always await_transform(WaitSeconds w);
    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(WaitUntilEnds w);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
