#pragma once
// What a tween calls when it completes: any callable taking nothing, held
// in the tween's own room when it fits (the game's completions capture a
// reference or two and a few numbers), so starting a tween allocates
// nothing; a larger one is held on the heap. Move-only.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

class Callback {
 public:
  static constexpr std::size_t kRoom = 96;  // bytes of captures held without the heap

  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: none converts implicitly
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<std::decay_t<F>&>)
  Callback(F&& f) {  // NOLINT: callables convert implicitly, as to std::function
    using T = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const T&>)
      if (!static_cast<bool>(f)) return;  // an empty std::function is no callback
    if constexpr (FitsInside<T>()) {
      ::new (room_) T(std::forward<F>(f));
      ops_ = &kInside<T>;
    } else {
      ::new (room_) T*(new T(std::forward<F>(f)));
      ops_ = &kOnHeap<T>;
    }
  }
  Callback(Callback&& other) noexcept { Take(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() { ops_->call(room_); }
  bool onHeap() const { return ops_ && ops_->onHeap; }  // too large for the room

 private:
  struct Ops {
    void (*call)(void* room);
    void (*move)(void* from, void* to) noexcept;  // into raw room; `from` is left destroyed
    void (*destroy)(void* room) noexcept;
    bool onHeap;
  };

  template <class T>
  static constexpr bool FitsInside() {
    return sizeof(T) <= kRoom && alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;
  }
  template <class T>
  static constexpr Ops kInside{
      [](void* room) { (*std::launder(static_cast<T*>(room)))(); },
      [](void* from, void* to) noexcept {
        T* f = std::launder(static_cast<T*>(from));
        ::new (to) T(std::move(*f));
        f->~T();
      },
      [](void* room) noexcept { std::launder(static_cast<T*>(room))->~T(); }, false};
  template <class T>
  static constexpr Ops kOnHeap{[](void* room) { (**std::launder(static_cast<T**>(room)))(); },
                               [](void* from, void* to) noexcept { ::new (to) T*(*std::launder(static_cast<T**>(from))); },
                               [](void* room) noexcept { delete *std::launder(static_cast<T**>(room)); }, true};

  void Take(Callback& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.room_, room_);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  void Reset() noexcept {
    if (ops_) std::exchange(ops_, nullptr)->destroy(room_);
  }

  alignas(std::max_align_t) unsigned char room_[kRoom];
  const Ops* ops_ = nullptr;
};

}  // namespace tween
