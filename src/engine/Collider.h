#pragma once
// Colliders: shapes that ray casts hit (see Physics.h). A collider belongs
// to its object's layer and counts while live (enabled, object active).
// Shapes are in the object's local space and follow its transform, scale
// included.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class Collider;

struct RaycastHit {
  vec3 point{0.0f};     // world units
  vec3 normal{0.0f};    // unit, world space, facing the ray
  float distance = 0.0f;  // from the ray's origin, world units
  Collider* collider = nullptr;
  SceneObject* object() const;      // the collider's object
  Transform* transform() const;     // the collider's transform
};

class Collider : public Behaviour {
 public:
  // Where the ray (world space) first meets the shape within maxDistance;
  // fills hit (all but the collider) and returns true.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

  // Never moves, turns nor scales in its parent, never changes its parent
  // or shape while live (the board's fields; scene field "static"). Ray casts
  // keep its box in the parent's space and pass it by when the ray misses
  // that box, without reading its object. The parent may move.
  bool isStatic = false;

  // Live colliders of the world, in the order they became live.
  static const std::vector<Collider*>& AllLive(World& world);

 protected:
  friend class Physics;
  // A world ray moved into the space of a collider's parent, with what its
  // children share: a ray cast works it out once for all the fields of one board.
  struct ParentRay {
    Ray ray;
    vec3 inverse{0.0f};            // 1 / direction (huge where it is 0), for the box tests
    bool directionFinite = false;
  };
  static bool ParentSpaceRay(const Transform* parent, const Ray& ray, ParentRay& inParent);
  // The same as Raycast with the ray already in the parent's space.
  bool RaycastFromParent(const Ray& ray, const ParentRay& inParent, float maxDistance, RaycastHit& hit) const;
  // For a static collider: false when the ray (in the space of its
  // StaticParent) surely misses it within maxDistance. The box is made on
  // first use after it became live, a little larger than the shape, so
  // rounding never turns a hit away.
  bool MayHitStatic(const ParentRay& inParent, float maxDistance) const;
  // The parent a static collider's box is in (the box is made on first use).
  const Transform* StaticParent() const {
    if (!boxReady_) MakeStaticBox();
    return boxParent_;
  }
  void MakeStaticBox() const;
  void ForgetStaticBox() { boxReady_ = false; }

  void OnEnable() override;
  void OnDisable() override;
  // The same in local space. The ray's direction is the world's unit
  // direction moved into local space, not normalised again, so distances
  // along it (maxDistance, distance) are world units.
  virtual bool RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const = 0;
  // Local bounds of the shape (for a quick miss test).
  virtual Bounds LocalBounds() const = 0;

 private:
  // A static collider's box in its parent's space, and that parent.
  mutable Bounds box_;
  mutable const Transform* boxParent_ = nullptr;
  mutable bool boxReady_ = false;
};

class BoxCollider : public Collider {
  ENGINE_BEHAVIOUR(BoxCollider)
 public:
  vec3 center{0.0f};  // local units
  vec3 size{1.0f};    // local units, full edge lengths
  void DeclareFields(Fields& f) override;

 protected:
  bool RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const override;
  Bounds LocalBounds() const override;
};

class SphereCollider : public Collider {
  ENGINE_BEHAVIOUR(SphereCollider)
 public:
  vec3 center{0.0f};    // local units
  float radius = 0.5f;  // local units
  void DeclareFields(Fields& f) override;

 protected:
  bool RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const override;
  Bounds LocalBounds() const override;
};

// Exact triangles of a mesh, both sides. The mesh is "sharedMesh" (a resource
// path), or else the mesh of the MeshRenderer on the same object when the
// collider becomes live.
class MeshCollider : public Collider {
  ENGINE_BEHAVIOUR(MeshCollider)
 public:
  void DeclareFields(Fields& f) override;

  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  void OnEnable() override;
  bool RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const override;
  Bounds LocalBounds() const override { return bounds_; }

 private:
  struct Node {  // bounding volume tree over the triangles
    Bounds bounds;
    int first = 0;  // leaf: first triangle in order_; inner: left child (right = left + 1)
    int count = 0;  // triangles in a leaf; 0 for an inner node
  };
  void Build();
  void BuildNode(int node, int first, int count, int depth);

  std::shared_ptr<const Mesh> mesh_;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> order_;  // triangle indices, grouped by leaf
  Bounds bounds_;
};

}  // namespace engine
