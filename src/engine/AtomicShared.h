#pragma once
// A shared_ptr that threads load, store and compare-and-swap as one value:
// std::atomic<std::shared_ptr<T>> where the standard library has it, and a
// small mutex-guarded slot where it does not (libc++ 13, the web
// toolchain's). Both have the same operations with the same meaning.

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

// The fallback, compiled everywhere so that the desktop's tests check it too.
template <class T>
class LockedShared {
 public:
  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void store(std::shared_ptr<T> next) {
    std::shared_ptr<T> old;  // released outside the lock
    std::lock_guard lock(mutex_);
    old = std::exchange(value_, std::move(next));
  }
  // As std::atomic's: swaps in next when the slot still holds expected;
  // otherwise expected becomes what the slot holds.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> next) {
    std::shared_ptr<T> old;
    std::lock_guard lock(mutex_);
    if (value_ == expected) {
      old = std::exchange(value_, std::move(next));
      return true;
    }
    expected = value_;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

#if defined(__cpp_lib_atomic_shared_ptr) && __cpp_lib_atomic_shared_ptr >= 201711L
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
using AtomicShared = LockedShared<T>;
#endif

}  // namespace engine
