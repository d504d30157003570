/*
 * Runs the hand's cycle of release and refill. ReleaseDart opens the hand and clears DartInHand,
 * then RecoverGrab closes it and sets the flag again, which is what lets callers of IsHoldingDart
 * throw once more.
 */
#include "play/HandController.h"

#include "engine/Fields.h"

void HandController::DeclareFields(engine::Fields& f) { f.Field("DartHolder", DartHolder); }

void HandController::OnCreate() { FindParts(); }

void HandController::OnFirstActive() { FindParts(); }

void HandController::FindParts() {
  if (!animator) animator = object().Get<engine::Animator>();
  // Climbs from this object through its parents and stops at the nearest ClipPlayer. Parts already
  // found are kept, so the second call only fills gaps.
  for (engine::SceneObject* o = &object(); o && !anim; o = o->parent()) anim = o->Get<engine::ClipPlayer>();
}

void HandController::ReleaseDart() {
  if (animator) animator->SetBool("isGrabbing", true);
  if (DartHolder) DartHolder->SetActive(false);
  if (anim) anim->Play("HandTransLaunch");
  // RecoverGrab begins with a wait, so it cannot set DartInHand before the line below clears it.
  StartSequence("RecoverGrab", RecoverGrab());
  DartInHand = false;
}

engine::Sequence HandController::RecoverGrab() {
  co_await engine::WaitSeconds{kOpenTime};
  if (animator) animator->SetBool("isGrabbing", false);
  co_await engine::WaitSeconds{kRefillTime};
  if (DartHolder) DartHolder->SetActive(true);
  DartInHand = true;
}

void HandController::Restart() {
  if (animator) animator->SetBool("isGrabbing", false);
  if (DartHolder) DartHolder->SetActive(true);
  if (anim) anim->Stop("HandTransLaunch");
}
