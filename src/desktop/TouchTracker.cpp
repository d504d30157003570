/*
 * Collects contact changes between frames and turns them into one Touch per contact when the frame
 * ends. The down, move and up calls just edit contacts_; phases and deltas are worked out in
 * endFrame(), so several moves in a frame merge into one delta.
 */
#include "desktop/TouchTracker.h"

#include <algorithm>

namespace desktop {

TouchTracker::Contact* TouchTracker::find(std::int64_t key) {
  for (auto& c : contacts_) {
    // Skipping released contacts lets a key go down again before its Ended is reported; it then
    // gets a new contact.
    if (c.key == key && !c.released) return &c;
  }
  return nullptr;
}

int TouchTracker::freeFingerId() const {
  // Picks the lowest free id: with 0 and 2 in use it returns 1. A released contact holds its id
  // until endFrame() erases it.
  for (int id = 0;; ++id) {
    const bool used = std::any_of(contacts_.begin(), contacts_.end(),
                                  [id](const Contact& c) { return c.fingerId == id; });
    if (!used) return id;
  }
}

void TouchTracker::down(std::int64_t key, glm::vec2 position, bool fromMouse) {
  if (Contact* c = find(key)) {  // a second down without an up: treat as a move
    c->position = position;
    return;
  }
  Contact c;
  c.key = key;
  c.fingerId = freeFingerId();
  c.position = position;
  c.lastReported = position;
  c.fromMouse = fromMouse;
  c.began = true;
  contacts_.push_back(c);
}

void TouchTracker::move(std::int64_t key, glm::vec2 position) {
  if (Contact* c = find(key)) c->position = position;
}

void TouchTracker::up(std::int64_t key, glm::vec2 position) {
  if (Contact* c = find(key)) {
    c->position = position;
    c->released = true;
  }
}

void TouchTracker::cancelAll() {
  for (auto& c : contacts_) c.released = true;
}

void TouchTracker::endFrame(std::vector<Touch>& out) {
  out.clear();
  // A reused low id is appended at the back, so insertion order is not id order.
  std::sort(contacts_.begin(), contacts_.end(),
            [](const Contact& a, const Contact& b) { return a.fingerId < b.fingerId; });
  for (auto& c : contacts_) {
    Touch t;
    t.fingerId = c.fingerId;
    t.position = c.position;
    t.fromMouse = c.fromMouse;
    if (c.began) {
      t.phase = TouchPhase::Began;
      c.began = false;  // a release in the same frame is reported next frame
    } else if (c.released) {
      t.phase = TouchPhase::Ended;
      c.done = true;
      t.deltaPosition = c.position - c.lastReported;
    } else {
      t.deltaPosition = c.position - c.lastReported;
      t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    c.lastReported = c.position;
    out.push_back(t);
  }
  std::erase_if(contacts_, [](const Contact& c) { return c.done; });
}

}  // namespace desktop
