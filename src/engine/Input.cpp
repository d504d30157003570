/*
 * Turns key and touch events into the state of one frame. The order is BeginFrame, then the
 * frame's events, then the queries; a BeginFrame after the events would wipe the key presses
 * before they are read. An ended touch stays in the list until the next BeginFrame, so its end can
 * be seen.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Moves add to the delta, so it must restart from zero each frame.
  for (Touch& t : touches_) {
    t.deltaPosition = vec2(0.0f);
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  }
}

void InputState::KeyDown(Key key) {
  if (key == Key::None || key == Key::Count) return;
  if (!held_[Index(key)]) pressed_[Index(key)] = true;  // key repeat is not a new press
  held_[Index(key)] = true;
}

void InputState::KeyUp(Key key) {
  if (key == Key::None || key == Key::Count) return;
  // A release counts only for a held key. A key that goes down and up within one frame reports
  // both a press and a release, but isn't held.
  if (held_[Index(key)]) released_[Index(key)] = true;
  held_[Index(key)] = false;
}

Touch* InputState::FindTouch(int fingerId) {
  // Ended touches are skipped, so a finger that comes down again in the same frame gets a new
  // entry.
  for (Touch& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void InputState::TouchDown(int fingerId, vec2 position) {
  if (fingerId == kMouseFinger) mouse_ = position;
  if (FindTouch(fingerId)) {  // a down without an up: treat as a move
    TouchMove(fingerId, position);
    return;
  }
  touches_.push_back({fingerId, position, vec2(0.0f), TouchPhase::Began});
}

void InputState::TouchMove(int fingerId, vec2 position) {
  if (fingerId == kMouseFinger) mouse_ = position;
  Touch* t = FindTouch(fingerId);
  if (!t) return;  // the mouse moving with no button held is no touch
  // Several moves in a frame add up: 3 and then 2 pixels give a delta of 5.
  t->deltaPosition += position - t->position;
  t->position = position;
  // A new touch keeps Began for its whole first frame, even when it moves.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int fingerId, vec2 position) {
  if (fingerId == kMouseFinger) mouse_ = position;
  Touch* t = FindTouch(fingerId);
  if (!t) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = TouchPhase::Ended;
}

// Drops everything without reporting releases or ended touches; the mouse position stays.
void InputState::Clear() {
  held_.fill(false);
  pressed_.fill(false);
  released_.fill(false);
  touches_.clear();
}

}  // namespace engine
