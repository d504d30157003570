#pragma once
// Shows the throwing hand only through the camera of play. The hand stays
// active once play has begun (its regrab sequence runs on it), so in the
// start, role, replay and end cameras' views its renderers are turned off
// instead of the object. The choice is made again after every frame's
// sequences, where the match switches cameras, so no frame shows the hand
// floating in another camera's view. Scene field "ShownBy": the camera of
// play.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"

class HandVisibility : public engine::Behaviour {
  ENGINE_BEHAVIOUR(HandVisibility)
 public:
  engine::Ref<engine::Camera> ShownBy;  // the camera through which the hand shows

  // The world's one frame hook for every hand in it: added with the first
  // hand, kept for the world's life; hands of an unloaded scene drop out.
  struct Hook {
    std::vector<engine::Ref<HandVisibility>> hands;  // live ones after each run
    bool added = false;
    int runs = 0;  // frames the hook has run (tests)
  };

  void DeclareFields(engine::Fields& f) override;

  // Renderers on while ShownBy is live, off otherwise (also with no camera).
  void Refresh();
  bool IsShown() const { return shown_; }

 protected:
  void OnFirstActive() override;
  void OnFrame() override { Refresh(); }

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers_;  // the hand's and its dart's
  bool shown_ = true;
  bool hooked_ = false;
};
