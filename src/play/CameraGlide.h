#pragma once
// What the dart and end cameras share: a glide given as world offsets from
// the object followed, and the frame step that moves a camera along it.

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

// A glide: world offsets from the followed object to its start and end.
struct MoveConfig {
  engine::vec3 StartOffset{0.0f};  // world units
  engine::vec3 EndOffset{0.0f};    // world units
  void DeclareFields(engine::Fields& f) {
    f.Field("StartOffset", StartOffset);
    f.Field("EndOffset", EndOffset);
  }
};

// One frame of a glide: puts the camera at `rate` of the way from start to
// end, looking at `track` (if any), and advances `rate` by `interval`.
// Returns false, moving nothing, once `rate` has reached 1.
inline bool GlideStep(engine::Transform& camera, engine::vec3 start, engine::vec3 end,
                      const engine::SceneObject* track, float& rate, float interval) {
  if (rate >= 1.0f) return false;
  camera.SetPosition(start + (end - start) * rate);
  if (track) camera.LookAt(track->transform().position());
  rate += interval;
  return true;
}
