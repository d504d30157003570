/*
 * Each wait records its kind and starting frame in the promise and then suspends, leaving the
 * world to resume the routine.
 */
#include "engine/Sequence.h"

#include "engine/World.h"

namespace engine {

coro::suspend_always Sequence::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::Seconds;
  // At game time 10.0 a wait of 2.5 seconds ends at 12.5.
  wakeTime = world->time().time + static_cast<double>(w.seconds);
  suspendFrame = world->time().frameCount;
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  suspendFrame = world->time().frameCount;
  return {};
}

coro::suspend_always Sequence::promise_type::await_transform(WaitUntilEnds w) {
  wait = Wait::Sequence;
  waitFor = w.id;
  suspendFrame = world->time().frameCount;
  return {};
}

}  // namespace engine
