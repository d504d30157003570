/*
 * Repeats a slide between two points for as long as the behaviour's sequence runs. IEMove reads
 * the end points, puts the object at the start and waits for IMoveUnit to finish the pass before
 * it rests and begins again.
 */
#include "play/MoveFromTo.h"

#include "engine/Fields.h"
#include "engine/Transform.h"

void MoveFromTo::DeclareFields(engine::Fields& f) {
  f.Field("tran_start", tran_start);
  f.Field("tran_end", tran_end);
  f.Field("tran_movable", tran_movable);
  f.Field("interval", interval);
}

engine::Sequence MoveFromTo::IEMove() {
  // Nothing to move, or nowhere to move it: rest instead of spinning.
  if (!tran_start || !tran_end || !tran_movable || interval <= 0.0f) co_return;
  while (true) {
    // Tested again on every pass, as the objects may have been destroyed during the waits.
    if (!tran_start || !tran_end || !tran_movable) co_return;
    const engine::vec3 start = tran_start->transform().position();
    const engine::vec3 end = tran_end->transform().position();
    engine::Transform& moved = tran_movable->transform();
    moved.SetPosition(start);
    co_await engine::WaitUntilEnds{StartSequence("IMoveUnit", IMoveUnit(&moved, start, end))};
    co_await engine::WaitSeconds{1.0f};
  }
}

engine::Sequence MoveFromTo::IMoveUnit(engine::Transform* tTran, engine::vec3 startPos, engine::vec3 endPos) {
  const engine::Ref<engine::SceneObject> moved = tran_movable;
  rate = 0.0f;
  while (rate < 1.0f) {
    // tTran is a bare pointer into the moved object, so the Ref is checked each frame before it is
    // used.
    if (!moved) co_return;
    tTran->SetPosition(startPos + (endPos - startPos) * rate);
    // Raised after the placement: an interval of 0.25 gives four frames, at 0, 0.25, 0.5 and 0.75
    // of the way.
    rate += interval;
    co_await engine::NextFrame{};
  }
}
