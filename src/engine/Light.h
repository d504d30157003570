#pragma once
// A light for the renderer. A directional light shines along its object's
// forward (+z); a point light from its object's position up to `range`; a
// spot light like a point light, only inside a cone of `spotAngle` around its
// forward; an ambient light lights every surface a little, in its colour from
// above and in `groundColor` from below. One spot light with `shadows` set throws the shadows of the mesh
// renderers that cast them (the darts on the board).

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

enum class LightType : std::int32_t { Directional = 0, Point = 1, Spot = 2, Ambient = 3 };

class Light : public Behaviour {
  ENGINE_BEHAVIOUR(Light)
 public:
  LightType type = LightType::Directional;  // scene field "lightType": 0 directional, 1 point, 2 spot, 3 ambient
  Color color = Color::White();
  float intensity = 1.0f;  // factor on the colour
  float range = 10.0f;     // world units (point and spot lights)
  float spotAngle = 30.0f; // degrees, the whole cone (spot lights); its edge fades over the outer fifth
  bool shadows = false;    // spot lights: throws shadows (the first such light that is live)
  Color groundColor{0.5f, 0.5f, 0.5f, 1.0f};  // ambient lights: the light from below, times intensity

  void DeclareFields(Fields& f) override;

  static const std::vector<Light*>& AllLive(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
