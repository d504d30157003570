#pragma once
// Position, rotation and scale of a scene object relative to its parent, with
// the world queries the game needs.

#include "engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  // Local values, relative to the parent (or the world at the top).
  vec3 localPosition{0.0f};
  quat localRotation = Identity();
  vec3 localScale{1.0f};

  vec3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
  void SetLocalEulerAngles(vec3 degrees) { localRotation = EulerDegrees(degrees); }

  // World values.
  vec3 position() const;
  void SetPosition(vec3 world);
  quat rotation() const;
  void SetRotation(quat world);
  vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  vec3 lossyScale() const;

  vec3 forward() const { return rotation() * kForward; }
  vec3 up() const { return rotation() * kUp; }
  vec3 right() const { return rotation() * kRight; }

  mat4 LocalToWorld() const;
  mat4 WorldToLocal() const;
  vec3 TransformPoint(vec3 local) const;
  vec3 InverseTransformPoint(vec3 world) const;
  vec3 TransformDirection(vec3 local) const { return rotation() * local; }
  vec3 InverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

  // Turns the object so that its forward points at `target`.
  void LookAt(vec3 target, vec3 worldUp = kUp);
  void Translate(vec3 worldOffset) { SetPosition(position() + worldOffset); }

 private:
  SceneObject& owner_;
};

}  // namespace engine
