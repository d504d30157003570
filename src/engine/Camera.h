#pragma once
// A perspective camera. It looks along its object's +z with its up along the
// object's +y; it covers the whole screen (the world's screen size in pixels,
// (0, 0) at the bottom-left). Conversions:
//   screen   pixels (x, y) and z = distance in front of the camera (world units)
//   viewport 0..1 across the view, (0, 0) at the bottom-left, same z
//   world    world units
// "The scene's main camera" is the live camera whose object is tagged
// "MainCamera" (the one that became live first when there are several).
// The audio listener that goes with a camera is an AudioListener on the same
// object; enable and disable it together with the camera.

#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Behaviour {
  ENGINE_BEHAVIOUR(Camera)
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;          // degrees, vertical
  float nearClipPlane = 0.3f;         // world units
  float farClipPlane = 1000.0f;       // world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  // what the view is cleared to
  float depth = 0.0f;                 // drawing order among live cameras (higher draws later)

  void DeclareFields(Fields& f) override;

  // The scene's main camera, or none.
  static Camera* Main(World& world);
  // Every live camera, in the order they became live.
  static const std::vector<Camera*>& AllLive(World& world);

  int pixelWidth() const;   // pixels, from the world's screen size
  int pixelHeight() const;  // pixels
  float aspect() const;     // width / height

  // Matrices for drawing (OpenGL clip space, depth -1..1).
  mat4 worldToCameraMatrix() const;  // view: world to camera space (+z forward)
  mat4 projectionMatrix() const;

  // A point behind the camera comes out with z < 0 (and x, y mirrored).
  vec3 WorldToScreenPoint(vec3 world) const;
  vec3 WorldToViewportPoint(vec3 world) const;
  vec3 ScreenToWorldPoint(vec3 screen) const;      // z: distance in front of the camera
  vec3 ViewportToWorldPoint(vec3 viewport) const;  // z: distance in front of the camera
  vec3 ScreenToViewportPoint(vec3 screen) const;
  vec3 ViewportToScreenPoint(vec3 viewport) const;
  // A ray from the near plane through the point, direction of unit length
  // (z of the point is ignored).
  Ray ScreenPointToRay(vec3 screen) const;
  Ray ScreenPointToRay(vec2 screen) const { return ScreenPointToRay(vec3(screen, 0.0f)); }
  Ray ViewportPointToRay(vec3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
