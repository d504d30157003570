/*
 * Derives world position, rotation and scale from local values by walking up the parents on each
 * call. Nothing is cached, so a changed local value or parent shows in the next query. The world
 * setters convert back into the parent's space and store local values.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

mat4 Transform::LocalToWorld() const {
  // Read right to left: scale, then rotate, then translate. The parents' matrices go on the left,
  // so they apply last.
  mat4 local = glm::translate(mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
               glm::scale(mat4(1.0f), localScale);
  const Transform* p = parent();
  return p ? p->LocalToWorld() * local : local;
}

mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(quat world) {
  const Transform* p = parent();
  // The parent's inverse cancels its share of the rotation; normalizing keeps rounding errors from
  // building up.
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

vec3 Transform::TransformPoint(vec3 local) const { return vec3(LocalToWorld() * vec4(local, 1.0f)); }

vec3 Transform::InverseTransformPoint(vec3 world) const {
  return vec3(WorldToLocal() * vec4(world, 1.0f));
}

void Transform::LookAt(vec3 target, vec3 worldUp) { SetRotation(LookRotation(target - position(), worldUp)); }

}  // namespace engine
