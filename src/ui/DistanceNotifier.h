#pragma once
// Tells the player where to stand: after half a second out of position a
// hint panel shows (step back, come closer, move left or right, stand in
// front of the camera) and goes the moment the player is back in place. A
// new wrong position replaces the hint at once.
//
// Only while a body source is in use: a player on mouse and keys is never
// told that the camera has lost them.

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class DistanceNotifier : public engine::Behaviour {
  ENGINE_BEHAVIOUR(DistanceNotifier)
 public:
  engine::Ref<engine::SceneObject> _tooClosePanel, _tooFarPanel, _tooLeftPanel, _tooRightPanel, _lostTrackingPanel;
  engine::Ref<engine::SceneObject> _camImagePanel;  // not used by the code
  float ptipDelayTime = 0.5f;                       // seconds out of place before a hint

  void DeclareFields(engine::Fields& f) override;

  engine::SceneObject* GetShownPanel() const;

 protected:
  void OnFirstActive() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::SceneObject> m_lastShowPanel;
  float tipTimer = 0.0f;  // seconds out of position
};
