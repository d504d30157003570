#pragma once
// A light for the renderer. A directional light shines along its object's
// forward (+z); a point light from its object's position up to `range`.

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

enum class LightType : std::int32_t { Directional = 0, Point = 1 };

class Light : public Behaviour {
  ENGINE_BEHAVIOUR(Light)
 public:
  LightType type = LightType::Directional;  // scene field "lightType": 0 directional, 1 point
  Color color = Color::White();
  float intensity = 1.0f;  // factor on the colour
  float range = 10.0f;     // world units (point lights)

  void DeclareFields(Fields& f) override;

  static const std::vector<Light*>& AllLive(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
