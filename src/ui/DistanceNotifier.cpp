/*
 * Turns the tracker's body state into one hint panel. Each frame a normal state, which also stands
 * for a missing input controller or body source, hides the hint and clears the timer; another
 * state adds frame time until ptipDelayTime is passed and then picks a panel. m_lastShowPanel
 * remembers which one to hide next.
 */
#include "ui/DistanceNotifier.h"

#include "engine/Fields.h"
#include "input/ARInputController.h"
#include "input/ARSession.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& panel, bool shown) {
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

// A body source is in use: the tracker has somebody to look for.
bool BodyInUse(const ARInputController& input) {
  ARSession* session = input.Session();
  return session && session->Source() != nullptr;
}

}  // namespace

void DistanceNotifier::DeclareFields(engine::Fields& f) {
  f.Field("_tooClosePanel", _tooClosePanel);
  f.Field("_tooFarPanel", _tooFarPanel);
  f.Field("_tooLeftPanel", _tooLeftPanel);
  f.Field("_tooRightPanel", _tooRightPanel);
  f.Field("_lostTrackingPanel", _lostTrackingPanel);
  f.Field("_camImagePanel", _camImagePanel);
  f.Field("ptipDelayTime", ptipDelayTime);
}

void DistanceNotifier::OnFirstActive() {
  m_lastShowPanel = _tooClosePanel;
  for (const auto* panel : {&_tooClosePanel, &_tooFarPanel, &_tooLeftPanel, &_tooRightPanel, &_lostTrackingPanel})
    Show(*panel, false);
}

engine::SceneObject* DistanceNotifier::GetShownPanel() const {
  return m_lastShowPanel && m_lastShowPanel->activeSelf() ? m_lastShowPanel.get() : nullptr;
}

void DistanceNotifier::OnFrame() {
  ARInputController* input = ARInputController::Instance();
  const EBodyTrackingState state =
      input && BodyInUse(*input) ? input->GetBodyTrackingState() : EBodyTrackingState::eBS_Normal;
  if (state == EBodyTrackingState::eBS_Normal) {
    Show(m_lastShowPanel, false);
    tipTimer = 0.0f;
    return;
  }
  tipTimer += Time().deltaTime;
  // The timer runs on when one wrong state changes to another: with a delay of 0.5 s, a change at
  // 0.8 s swaps the panels in that same frame.
  if (tipTimer <= ptipDelayTime) return;
  const engine::Ref<engine::SceneObject>* panel = &_lostTrackingPanel;
  switch (state) {
    case EBodyTrackingState::eBS_TooClose: panel = &_tooClosePanel; break;
    case EBodyTrackingState::eBS_TooFar: panel = &_tooFarPanel; break;
    case EBodyTrackingState::eBS_TooRight: panel = &_tooRightPanel; break;
    case EBodyTrackingState::eBS_TooLeft: panel = &_tooLeftPanel; break;
    default: break;
  }
  // Without this return the visible panel would be hidden and shown again every frame.
  if (*panel && (*panel)->activeSelf()) return;
  Show(m_lastShowPanel, false);
  Show(*panel, true);
  m_lastShowPanel = *panel;
}
