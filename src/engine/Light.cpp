/*
 * Declares a light's fields and keeps the world's list of live lights in step with enabling and
 * disabling.
 */
#include "engine/Light.h"

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/World.h"

namespace engine {

void Light::DeclareFields(Fields& f) {
  f.Field("lightType", type);  // "type" names the behaviour itself in scene files
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Field("range", range);
  f.Field("spotAngle", spotAngle);
  f.Field("shadows", shadows);
  f.Field("groundColor", groundColor);
}

void Light::OnEnable() { world().Service<LiveList<Light>>().Add(this); }
void Light::OnDisable() { world().Service<LiveList<Light>>().Remove(this); }

// This is the list itself, not a copy: enabling or disabling a light while walking it can
// invalidate the iteration.
const std::vector<Light*>& Light::AllLive(World& world) { return world.Service<LiveList<Light>>().items(); }

}  // namespace engine
