#pragma once
// Ray casts against the live colliders of a world on one layer.

#include <string_view>
#include <vector>

#include "engine/Collider.h"
#include "engine/Math.h"

namespace engine {

class Physics {
 public:
  static constexpr int kAllLayers = -1;

  // The nearest hit within maxDistance (world units) of a collider on
  // `layer` (a layer index, or kAllLayers). Returns false on a miss.
  static bool Raycast(World& world, const Ray& ray, float maxDistance, int layer, RaycastHit& hit);
  // The same with the layer by name ("Board"); a name the world does not know
  // hits nothing.
  static bool Raycast(World& world, const Ray& ray, float maxDistance, std::string_view layerName,
                      RaycastHit& hit);
  // Every hit, nearest first, into `hits` (cleared first); returns the count.
  static int RaycastAll(World& world, const Ray& ray, float maxDistance, int layer,
                        std::vector<RaycastHit>& hits);

 private:
  struct ParentCache;
};

}  // namespace engine
