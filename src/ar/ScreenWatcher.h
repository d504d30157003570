#pragma once

#include <functional>
#include <vector>

#include "ar/SessionTypes.h"

namespace ar {

// Tells subscribers when the screen's size or orientation changes. The
// platform layer polls it once per frame with the current size; handlers run
// inside Poll, on the caller's thread.
class ScreenWatcher {
 public:
  using Handler = std::function<void(int width, int height)>;

  // Returns an id for Unsubscribe (ids start at 1).
  int Subscribe(Handler handler);
  void Unsubscribe(int id);

  // Calls every handler, in subscription order, when the size differs from
  // the last poll's (the first poll with a non-zero size counts as a change).
  void Poll(int width, int height);

  DisplayGeometry Current() const { return current_; }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
  DisplayGeometry current_{};
};

}  // namespace ar
