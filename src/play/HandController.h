#pragma once
// The 3D hand that holds the next dart. Releasing it opens the fingers
// (animator bool "isGrabbing"), hides the dart in the hand and plays the
// launch clip "HandTransLaunch"; 0.175 s of game time later ("RecoverGrab")
// the fingers close on a new dart. A throw is only possible while the hand
// holds a dart.

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/ClipPlayer.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"

class HandController : public engine::Behaviour {
  ENGINE_BEHAVIOUR(HandController)
 public:
  static constexpr float kOpenTime = 0.1375f;   // seconds the fingers stay open after a release
  static constexpr float kRefillTime = 0.0375f; // seconds more until the next dart shows

  engine::Ref<engine::SceneObject> DartHolder;  // the dart shown in the hand

  void DeclareFields(engine::Fields& f) override;

  bool IsHoldingDart() const { return DartInHand; }
  // Lets the dart go: open fingers, no dart in the hand, the launch clip,
  // and a new dart after RecoverGrab.
  void ReleaseDart();
  // Closed fingers, the dart shown and the launch clip stopped; the holding
  // flag is left as it is.
  void Restart();

  engine::Sequence RecoverGrab();

  engine::Animator* GetAnimator() const { return animator.get(); }
  engine::ClipPlayer* GetClipPlayer() const { return anim.get(); }

 protected:
  void OnCreate() override;
  void OnFirstActive() override;

 private:
  void FindParts();

  engine::Ref<engine::Animator> animator;  // on this object; has the bool "isGrabbing"
  engine::Ref<engine::ClipPlayer> anim;    // on this object or a parent; plays "HandTransLaunch"
  bool DartInHand = true;
};
