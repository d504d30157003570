#pragma once
// Scrolls the texture of its object's material: the offset grows with game
// time, scrollSpeed texture widths per second. The board gives one to every
// field, so a highlighted or flashing field's pattern flows.

#include "engine/Behaviour.h"
#include "engine/MeshRenderer.h"
#include "engine/Ref.h"

class UVFlowEffect : public engine::Behaviour {
  ENGINE_BEHAVIOUR(UVFlowEffect)
 public:
  float scrollSpeed_X = 0.01f;  // texture widths per second
  float scrollSpeed_Y = 0.01f;  // texture heights per second
  engine::Ref<engine::MeshRenderer> m_Renderer;

  void DeclareFields(engine::Fields& f) override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  // The world's clock, kept when enabled: 108 effects a frame need not go
  // through their objects to find it.
  const engine::GameTime* time_ = nullptr;
};
