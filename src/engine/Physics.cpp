/*
 * Casts a ray against a world's live colliders and gives either the nearest hit or a sorted list.
 * Each cast normalizes its own copy of the ray, then takes the colliders through a quick test for
 * static ones, the layer filter and the exact test in the parent's space. One ParentCache per cast
 * carries the converted ray between them.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

bool Usable(Ray& ray, float maxDistance) {
  // Written as !(x > 0) so that a NaN distance is refused along with zero and negative ones.
  if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !(maxDistance > 0.0f)) return false;
  ray.direction = SafeNormalize(ray.direction);
  return ray.direction != vec3(0.0f);
}

}  // namespace

// The ray in the space of the last collider's parent: the fields of a board
// are siblings and became live one after another, so most colliders reuse it.
struct Physics::ParentCache {
  const Transform* parent = nullptr;
  // Tells an empty cache from one filled for a null parent, since parent starts out null too.
  bool valid = false;
  bool usable = false;
  Collider::ParentRay ray;
  const Collider::ParentRay* For(const Collider& c, const Ray& world) { return For(c.transform().parent(), world); }
  const Collider::ParentRay* For(const Transform* p, const Ray& world) {
    // The key is the parent alone, so one cache serves one ray only; a failed conversion is
    // remembered too.
    if (!valid || p != parent) {
      parent = p;
      valid = true;
      usable = Collider::ParentSpaceRay(p, world, ray);
    }
    return usable ? &ray : nullptr;
  }
};

bool Physics::Raycast(World& world, const Ray& rayIn, float maxDistance, int layer, RaycastHit& hit) {
  Ray ray = rayIn;
  if (!Usable(ray, maxDistance)) return false;
  bool found = false;
  float best = maxDistance;
  RaycastHit h;
  ParentCache parent;
  for (Collider* c : Collider::AllLive(world)) {
    if (c->isStatic) {  // a sure miss passes it by without reading its object
      const Collider::ParentRay* inParent = parent.For(c->StaticParent(), ray);
      if (!inParent || !c->MayHitStatic(*inParent, best)) continue;
    }
    if (layer != kAllLayers && c->object().layer() != layer) continue;
    const Collider::ParentRay* inParent = parent.For(*c, ray);
    // With a limit of 10 and a hit at 4, later colliders are tried only up to 4; on a tie the
    // earlier one stays.
    if (inParent && c->RaycastFromParent(ray, *inParent, best, h) && (!found || h.distance < hit.distance)) {
      hit = h;
      best = h.distance;
      found = true;
    }
  }
  return found;
}

bool Physics::Raycast(World& world, const Ray& ray, float maxDistance, std::string_view layerName, RaycastHit& hit) {
  for (int i = 0;; ++i) {
    const std::string_view name = world.LayerName(i);
    // Layer names must run without a gap from index 0, as the first empty one ends the search.
    if (name.empty()) return false;
    if (name == layerName) return Raycast(world, ray, maxDistance, i, hit);
  }
}

int Physics::RaycastAll(World& world, const Ray& rayIn, float maxDistance, int layer, std::vector<RaycastHit>& hits) {
  hits.clear();
  Ray ray = rayIn;
  if (!Usable(ray, maxDistance)) return 0;
  RaycastHit h;
  ParentCache parent;
  for (Collider* c : Collider::AllLive(world)) {
    if (c->isStatic) {
      const Collider::ParentRay* inParent = parent.For(c->StaticParent(), ray);
      if (!inParent || !c->MayHitStatic(*inParent, maxDistance)) continue;
    }
    if (layer != kAllLayers && c->object().layer() != layer) continue;
    const Collider::ParentRay* inParent = parent.For(*c, ray);
    if (inParent && c->RaycastFromParent(ray, *inParent, maxDistance, h)) hits.push_back(h);
  }
  // Hits at equal distance come out in no fixed order.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

}  // namespace engine
