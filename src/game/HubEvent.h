#pragma once
// One event of the event hub: an immutable list of handlers, replaced as a
// whole by compare-and-swap on every subscribe and unsubscribe, and raised
// on the list read once. A handler is a target and one of its methods; two
// handlers are equal when both are the same.

#include <memory>
#include <vector>

#include "engine/AtomicShared.h"

template <class... Args>
class HubEvent {
 public:
  class Handler {
   public:
    // Handler::Of<&Class::method>(target)
    template <auto Method, class T>
    static Handler Of(T* target) {
      return Handler(target, &Call<T, Method>);
    }
    // A free function, for code that has no target object.
    template <void (*Function)(Args...)>
    static Handler Of() {
      return Handler(nullptr, &CallFree<Function>);
    }

    void operator()(Args... args) const { thunk_(target_, args...); }
    friend bool operator==(const Handler& a, const Handler& b) {
      return a.target_ == b.target_ && a.thunk_ == b.thunk_;
    }

   private:
    using Thunk = void (*)(void*, Args...);
    Handler(void* target, Thunk thunk) : target_(target), thunk_(thunk) {}
    template <class T, auto Method>
    static void Call(void* target, Args... args) {
      (static_cast<T*>(target)->*Method)(args...);
    }
    template <void (*Function)(Args...)>
    static void CallFree(void*, Args... args) {
      Function(args...);
    }
    void* target_;
    Thunk thunk_;
  };

  using List = std::vector<Handler>;

  void Subscribe(const Handler& handler) {
    Update([&](const List& old) {
      auto next = std::make_shared<List>(old);
      next->push_back(handler);
      return next;
    });
  }

  // Removes the last occurrence of an equal handler; others stay.
  void Unsubscribe(const Handler& handler) {
    Update([&](const List& old) {
      auto next = std::make_shared<List>(old);
      for (auto it = next->rbegin(); it != next->rend(); ++it) {
        if (*it == handler) {
          next->erase(std::next(it).base());
          break;
        }
      }
      return next;
    });
  }

  // Calls every handler of the list as it is now, in subscription order.
  // Handlers that subscribe or unsubscribe meanwhile change later raises only.
  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = list_.load();
    if (!list || list->empty()) return;
    for (const Handler& h : *list) h(args...);
  }

  std::size_t Count() const {
    const std::shared_ptr<const List> list = list_.load();
    return list ? list->size() : 0;
  }
  // Back to no handlers (tests that run several worlds in one process).
  void Clear() { list_.store(nullptr); }

 private:
  template <class Make>
  void Update(Make make) {
    static const List kEmpty;
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      std::shared_ptr<const List> next = make(old ? *old : kEmpty);
      if (list_.compare_exchange_weak(old, next)) return;
    }
  }

  engine::AtomicShared<const List> list_;
};
