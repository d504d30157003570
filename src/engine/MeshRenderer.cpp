/*
 * Keeps each enabled renderer in its world's live list, which AllLive hands out, and computes the
 * world box of its mesh. Enabling adds and disabling removes, so the list holds bare pointers to
 * enabled renderers only.
 */
#include "engine/MeshRenderer.h"

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void MeshRenderer::DeclareFields(Fields& f) {
  f.Field("mesh", mesh_);
  f.Field("material", material_);
  f.Field("castShadows", castShadows);
  f.Field("static", isStatic);
}

void MeshRenderer::OnEnable() { world().Service<LiveList<MeshRenderer>>().Add(this); }
void MeshRenderer::OnDisable() { world().Service<LiveList<MeshRenderer>>().Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::AllLive(World& world) {
  return world.Service<LiveList<MeshRenderer>>().items();
}

Bounds MeshRenderer::worldBounds() const {
  const vec3 p = transform().position();
  if (!mesh_ || mesh_->positions.empty()) return {p, p};
  const Bounds local = mesh_->CalculateBounds();
  const mat4 m = transform().LocalToWorld();
  Bounds out{vec3(m * vec4(local.min, 1.0f)), vec3(m * vec4(local.min, 1.0f))};
  // The bits of i choose max or min per axis: 5 takes max x, min y, max z. All eight corners are
  // needed because a rotation can make any of them the outermost.
  for (int i = 1; i < 8; ++i) {
    const vec3 c{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                 (i & 4) ? local.max.z : local.min.z};
    const vec3 w = vec3(m * vec4(c, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

}  // namespace engine
