#pragma once
// Moves a control to another corner of the screen when the screen stands up
// (taller than wide, a phone held upright), where the free room lies
// elsewhere than on a wide screen: the play hint sits beside the board on a
// wide screen and between the scores and the board on a tall one. The wide
// place is the control's own (anchors, pivot, position from the scene); the
// tall place puts anchors and pivot at TallAnchor and the pivot TallPosition
// from it. The size stays.

#include "engine/Behaviour.h"
#include "engine/Math.h"

class PlaceByScreenShape : public engine::Behaviour {
  ENGINE_BEHAVIOUR(PlaceByScreenShape)
 public:
  engine::vec2 TallAnchor{0.5f, 1.0f};  // fractions of the parent: anchors and pivot when tall
  engine::vec2 TallPosition{0.0f};      // canvas units from that anchor when tall

  void DeclareFields(engine::Fields& f) override;
  // Places the control for the screen's current shape.
  void Apply();

 protected:
  void OnCreate() override;
  void OnEnable() override { Apply(); }
  void OnFrame() override { Apply(); }

 private:
  engine::vec2 wideAnchorMin_{0.5f}, wideAnchorMax_{0.5f}, widePivot_{0.5f}, widePosition_{0.0f};
  bool captured_ = false;
};
