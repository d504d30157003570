#pragma once
// Moves an object from one point to another again and again: a straight
// slide of a fixed share of the way per frame, a second's rest at the end,
// then from the start once more. The two points are read at the start of
// every pass, so they may move in between.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"

class MoveFromTo : public engine::Behaviour {
  ENGINE_BEHAVIOUR(MoveFromTo)
 public:
  engine::Ref<engine::SceneObject> tran_start;    // where a pass starts
  engine::Ref<engine::SceneObject> tran_end;      // where it ends
  engine::Ref<engine::SceneObject> tran_movable;  // what moves
  float interval = 0.02f;                         // share of the way per frame

  void DeclareFields(engine::Fields& f) override;

  engine::Sequence IEMove();
  engine::Sequence IMoveUnit(engine::Transform* tTran, engine::vec3 startPos, engine::vec3 endPos);

  float GetRate() const { return rate; }

 protected:
  void OnEnable() override { StartSequence("IEMove", IEMove()); }

 private:
  float rate = 0.0f;  // progress of the pass, 0..1
};
