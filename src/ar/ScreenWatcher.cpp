/*
 * Remembers the last polled size and calls the subscribed handlers when a poll brings a different
 * one.
 */
#include "ar/ScreenWatcher.h"

#include <algorithm>

namespace ar {

int ScreenWatcher::Subscribe(Handler handler) {
  handlers_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void ScreenWatcher::Unsubscribe(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void ScreenWatcher::Poll(int width, int height) {
  const DisplayGeometry now{width, height};
  if (now == current_) return;
  // Stored before the handlers run, so a handler that reads Current() gets the new size.
  current_ = now;
  // Walk a copy: a handler may subscribe or unsubscribe.
  const std::vector<Entry> copy = handlers_;
  for (const Entry& e : copy)
    if (e.handler) e.handler(width, height);
}

}  // namespace ar
