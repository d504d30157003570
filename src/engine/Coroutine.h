#pragma once
// The coroutine library types the timed sequences use, from <coroutine>, or
// from <experimental/coroutine> where the standard library has only that
// (libc++ 13, the web toolchain's; its compiler takes either).

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
