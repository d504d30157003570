#pragma once
// Liveness of engine objects. Scene objects and behaviours may be destroyed
// while others still refer to them; a Ref to a destroyed object reads as none,
// so "is it still there?" is always a safe question.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything the scene owns and others refer to.
class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once the engine has destroyed the object (it may still be in memory
  // until the end of the frame).
  bool IsAlive() const { return *alive_; }
  std::shared_ptr<const bool> LifeToken() const { return alive_; }

 protected:
  void MarkDestroyed() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

// A weak reference to an engine object: empty when never set or when the
// object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly
  Ref(T* object) {        // NOLINT: pointers convert implicitly
    if (object) {
      ptr_ = object;
      alive_ = object->LifeToken();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return ptr_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

}  // namespace engine
