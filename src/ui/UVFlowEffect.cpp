#include "ui/UVFlowEffect.h"

#include "engine/Fields.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void UVFlowEffect::DeclareFields(engine::Fields& f) {
  f.Field("scrollSpeed_X", scrollSpeed_X);
  f.Field("scrollSpeed_Y", scrollSpeed_Y);
  f.Field("m_Renderer", m_Renderer);
}

void UVFlowEffect::OnEnable() {
  if (!m_Renderer) m_Renderer = object().Get<engine::MeshRenderer>();
  time_ = &Time();
}

void UVFlowEffect::OnFrame() {
  if (!m_Renderer) return;
  engine::Material* material = m_Renderer->material();
  if (!material) return;
  const float t = static_cast<float>(time_->time);
  material->mainTextureOffset = {t * scrollSpeed_X, t * scrollSpeed_Y};
}
