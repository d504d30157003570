#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

constexpr float kHuge = 1e30f;

// Undoes one local transform: the ray from the parent's space into the
// object's. The direction keeps its length (local units per world unit).
bool UndoLocal(const Transform& t, Ray& r) {
  const vec3 s = t.localScale;
  if (std::fabs(s.x) < 1e-12f || std::fabs(s.y) < 1e-12f || std::fabs(s.z) < 1e-12f) return false;  // flattened
  r.origin -= t.localPosition;
  // Board fields and most children sit unturned and unscaled in their parent:
  // skip what does nothing.
  const quat& q = t.localRotation;
  if (q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
    // Turning back is the transposed rotation: dot products with its columns.
    const glm::mat3 m = glm::mat3_cast(q);
    const vec3 o = r.origin, d = r.direction;
    r.origin = vec3(glm::dot(m[0], o), glm::dot(m[1], o), glm::dot(m[2], o));
    r.direction = vec3(glm::dot(m[0], d), glm::dot(m[1], d), glm::dot(m[2], d));
  }
  if (s != vec3(1.0f)) {
    const vec3 inv = 1.0f / s;
    r.origin *= inv;
    r.direction *= inv;
  }
  return true;
}

// A world ray in the space of `t` (none: the world), one local transform at a
// time from the top down: exact for any mix of rotation and uneven scale, and
// cheaper than inverting a matrix for every collider.
bool ToSpaceOf(const Transform* t, Ray& r) {
  if (!t) return true;
  const Transform* chain[32];
  int n = 0;
  for (const Transform* p = t; p; p = p->parent()) {
    if (n == 32) return false;  // deeper than any scene we build
    chain[n++] = p;
  }
  for (int i = n - 1; i >= 0; --i)
    if (!UndoLocal(*chain[i], r)) return false;
  return true;
}

struct InvRay {
  vec3 origin;
  vec3 inv;  // 1 / direction, huge where the direction is 0
};

inline InvRay MakeInv(const Ray& r) {
  InvRay ir{r.origin, {}};
  for (int i = 0; i < 3; ++i)
    ir.inv[i] = std::fabs(r.direction[i]) > 1e-30f ? 1.0f / r.direction[i] : (std::signbit(r.direction[i]) ? -kHuge : kHuge);
  return ir;
}

// Slab test: the ray's entry and exit of the box; false when it misses
// within [0, maxDistance]. A zero direction component has a huge finite
// inverse, so the products never turn into NaN.
inline bool Slab(const InvRay& r, const Bounds& b, float maxDistance, float& tEnter, float& tExit) {
  const float ax = (b.min.x - r.origin.x) * r.inv.x, cx = (b.max.x - r.origin.x) * r.inv.x;
  const float ay = (b.min.y - r.origin.y) * r.inv.y, cy = (b.max.y - r.origin.y) * r.inv.y;
  const float az = (b.min.z - r.origin.z) * r.inv.z, cz = (b.max.z - r.origin.z) * r.inv.z;
  const float t0 = std::max(std::max(std::min(ax, cx), std::min(ay, cy)), std::max(std::min(az, cz), 0.0f));
  const float t1 = std::min(std::min(std::max(ax, cx), std::max(ay, cy)), std::min(std::max(az, cz), maxDistance));
  tEnter = t0;
  tExit = t1;
  return t0 <= t1;
}

// Both-sided ray and triangle (Moeller and Trumbore), in double precision:
// board fields are millimetre-sized triangles seen from metres away, where
// single precision leaves cracks along shared edges. Edges count as inside,
// with a sliver of tolerance, so that a ray along the edge shared by two
// fields never falls between them.
inline bool RayTriangle(const Ray& r, const vec3& fa, const vec3& fb, const vec3& fc, float maxDistance, float& t) {
  constexpr double kEdge = 1e-9;
  const glm::dvec3 a(fa), dir(r.direction);
  const glm::dvec3 e1 = glm::dvec3(fb) - a, e2 = glm::dvec3(fc) - a;
  const glm::dvec3 p = glm::cross(dir, e2);
  const double det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-30) return false;  // parallel to the triangle
  const double invDet = 1.0 / det;
  const glm::dvec3 s = glm::dvec3(r.origin) - a;
  const double u = glm::dot(s, p) * invDet;
  if (u < -kEdge || u > 1.0 + kEdge) return false;
  const glm::dvec3 q = glm::cross(s, e1);
  const double v = glm::dot(dir, q) * invDet;
  if (v < -kEdge || u + v > 1.0 + kEdge) return false;
  const double d = glm::dot(e2, q) * invDet;
  if (d < 0.0 || d > static_cast<double>(maxDistance)) return false;
  t = static_cast<float>(d);
  return true;
}

}  // namespace

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---------------------------------------------------------------- collider

void Collider::OnEnable() {
  ForgetStaticBox();  // made again at the first ray cast: the collider may have moved while not live
  world().Service<LiveList<Collider>>().Add(this);
}
void Collider::OnDisable() { world().Service<LiveList<Collider>>().Remove(this); }

const std::vector<Collider*>& Collider::AllLive(World& world) { return world.Service<LiveList<Collider>>().items(); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  ParentRay inParent;
  if (!ParentSpaceRay(transform().parent(), ray, inParent)) return false;
  return RaycastFromParent(ray, inParent, maxDistance, hit);
}

bool Collider::RaycastFromParent(const Ray& ray, const ParentRay& inParent, float maxDistance, RaycastHit& hit) const {
  const Transform& own = transform();
  Ray local = inParent.ray;
  float enter = 0.0f, exit = 0.0f;
  const quat& q = own.localRotation;
  if (q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && own.localScale == vec3(1.0f)) {
    // Only moved in its parent (a board field): the direction and its
    // inverse are the parent's, so the box test costs a subtraction.
    local.origin -= own.localPosition;
    if (!IsFinite(local.origin) || !inParent.directionFinite) return false;
    if (!Slab(InvRay{local.origin, inParent.inverse}, LocalBounds(), maxDistance, enter, exit)) return false;
  } else {
    if (!UndoLocal(own, local)) return false;
    // The local direction is left unnormalised: distances along it stay world units.
    if (!IsFinite(local.origin) || !IsFinite(local.direction)) return false;
    if (!Slab(MakeInv(local), LocalBounds(), maxDistance, enter, exit)) return false;
  }
  float distance = 0.0f;
  vec3 normal{0.0f};
  if (!RaycastLocal(local, maxDistance, distance, normal)) return false;
  hit.distance = distance;
  hit.point = ray.GetPoint(hit.distance);
  // Normals go up the chain by the inverse transpose: 1 / scale, then the rotation.
  for (const Transform* t = &transform(); t; t = t->parent()) normal = t->localRotation * (normal / t->localScale);
  normal = SafeNormalize(normal);
  if (glm::dot(normal, ray.direction) > 0.0f) normal = -normal;
  hit.normal = normal;
  hit.collider = const_cast<Collider*>(this);
  return true;
}

void Collider::MakeStaticBox() const {
  const Transform& own = transform();
  boxParent_ = own.parent();
  const Bounds b = LocalBounds();
  vec3 lo(kHuge), hi(-kHuge);
  for (int i = 0; i < 8; ++i) {
    const vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    const vec3 p = own.localPosition + own.localRotation * (corner * own.localScale);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Larger than the shape by more than any rounding of the exact test: a
  // part of its size and of its distance from the parent's origin.
  const float far = std::max(glm::length(lo), glm::length(hi));
  const vec3 pad(1e-6f + 1e-4f * glm::length(hi - lo) + 1e-5f * far);
  box_ = {lo - pad, hi + pad};
  boxReady_ = true;
}

bool Collider::MayHitStatic(const ParentRay& inParent, float maxDistance) const {
  if (!IsFinite(inParent.ray.origin) || !inParent.directionFinite) return true;  // the exact test decides
  float enter = 0.0f, exit = 0.0f;
  // The distances get the same kind of slack as the box.
  const float reach = maxDistance + 1e-6f + 1e-5f * maxDistance;
  Slab(InvRay{inParent.ray.origin, inParent.inverse}, box_, reach, enter, exit);
  return enter <= exit + 1e-6f + 1e-5f * std::fabs(exit);
}

bool Collider::ParentSpaceRay(const Transform* parent, const Ray& ray, ParentRay& inParent) {
  inParent.ray = ray;
  if (!ToSpaceOf(parent, inParent.ray)) return false;
  inParent.inverse = MakeInv(inParent.ray).inv;
  inParent.directionFinite = IsFinite(inParent.ray.direction);
  return true;
}

// ---------------------------------------------------------------- box

void BoxCollider::DeclareFields(Fields& f) {
  f.Field("static", isStatic);
  f.Field("center", center);
  f.Field("size", size);
}

Bounds BoxCollider::LocalBounds() const {
  const vec3 h = glm::abs(size) * 0.5f;
  return {center - h, center + h};
}

bool BoxCollider::RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const {
  const Bounds b = LocalBounds();
  float enter = 0.0f, exit = 0.0f;
  if (!Slab(MakeInv(ray), b, maxDistance, enter, exit)) return false;
  const vec3 o = ray.origin;
  if (glm::all(glm::greaterThan(o, b.min)) && glm::all(glm::lessThan(o, b.max))) return false;  // starts inside
  distance = enter;
  const vec3 p = ray.GetPoint(enter);
  // The face entered: the axis where the point lies on the box's side.
  const vec3 dMin = glm::abs(p - b.min), dMax = glm::abs(p - b.max);
  int axis = 0;
  float side = -1.0f;
  float best = kHuge;
  for (int i = 0; i < 3; ++i) {
    if (dMin[i] < best) {
      best = dMin[i];
      axis = i;
      side = -1.0f;
    }
    if (dMax[i] < best) {
      best = dMax[i];
      axis = i;
      side = 1.0f;
    }
  }
  normal = vec3(0.0f);
  normal[axis] = side;
  return true;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::DeclareFields(Fields& f) {
  f.Field("static", isStatic);
  f.Field("center", center);
  f.Field("radius", radius);
}

Bounds SphereCollider::LocalBounds() const {
  const vec3 r(std::fabs(radius));
  return {center - r, center + r};
}

bool SphereCollider::RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const {
  const vec3 m = ray.origin - center;
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0.0f) return false;  // starts inside
  const float b = glm::dot(m, ray.direction);
  if (b > 0.0f) return false;  // pointing away
  const float a = glm::dot(ray.direction, ray.direction);
  const float disc = b * b - a * c;
  if (disc < 0.0f) return false;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t > maxDistance) return false;
  distance = std::max(t, 0.0f);
  normal = SafeNormalize(ray.GetPoint(distance) - center);
  return true;
}

// ---------------------------------------------------------------- mesh

void MeshCollider::DeclareFields(Fields& f) {
  f.Field("static", isStatic);
  f.Field("sharedMesh", mesh_);
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  Build();
}

void MeshCollider::OnEnable() {
  if (!mesh_)
    if (auto* r = object().Get<MeshRenderer>()) mesh_ = r->mesh();
  if (nodes_.empty() && mesh_) Build();
  Collider::OnEnable();
}

void MeshCollider::Build() {
  ForgetStaticBox();
  nodes_.clear();
  order_.clear();
  bounds_ = {};
  if (!mesh_ || !mesh_->Validate().empty() || mesh_->triangleCount() == 0) return;
  const std::size_t n = mesh_->triangleCount();
  order_.resize(n);
  for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint32_t>(i);
  nodes_.reserve(2 * n);
  nodes_.push_back({});
  BuildNode(0, 0, static_cast<int>(n), 0);
  bounds_ = nodes_[0].bounds;
}

void MeshCollider::BuildNode(int node, int first, int count, int depth) {
  const auto& pos = mesh_->positions;
  const auto& idx = mesh_->indices;
  auto corner = [&](std::uint32_t tri, int k) { return pos[idx[tri * 3 + static_cast<std::uint32_t>(k)]]; };
  Bounds b{corner(order_[static_cast<std::size_t>(first)], 0), corner(order_[static_cast<std::size_t>(first)], 0)};
  Bounds centres{vec3(kHuge), vec3(-kHuge)};
  for (int i = first; i < first + count; ++i) {
    const std::uint32_t tri = order_[static_cast<std::size_t>(i)];
    vec3 centre(0.0f);
    for (int k = 0; k < 3; ++k) {
      b.min = glm::min(b.min, corner(tri, k));
      b.max = glm::max(b.max, corner(tri, k));
      centre += corner(tri, k);
    }
    centre /= 3.0f;
    centres.min = glm::min(centres.min, centre);
    centres.max = glm::max(centres.max, centre);
  }
  // Grow each box a little: a flat mesh has flat boxes, and a ray that meets
  // a triangle right on a box face must not be turned away by rounding.
  const vec3 pad(1e-6f + 1e-4f * glm::length(b.max - b.min));
  b.min -= pad;
  b.max += pad;
  nodes_[static_cast<std::size_t>(node)].bounds = b;
  constexpr int kLeafSize = 4;
  constexpr int kMaxDepth = 48;  // keeps the traversal stack bounded
  if (count <= kLeafSize || depth >= kMaxDepth) {
    nodes_[static_cast<std::size_t>(node)].first = first;
    nodes_[static_cast<std::size_t>(node)].count = count;
    return;
  }
  // Split at the median of the triangle centres along the widest axis.
  const vec3 extent = centres.max - centres.min;
  const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  const int half = count / 2;
  auto begin = order_.begin() + first;
  std::nth_element(begin, begin + half, begin + count, [&](std::uint32_t a, std::uint32_t c) {
    const float ca = corner(a, 0)[axis] + corner(a, 1)[axis] + corner(a, 2)[axis];
    const float cc = corner(c, 0)[axis] + corner(c, 1)[axis] + corner(c, 2)[axis];
    return ca < cc;
  });
  const int left = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  nodes_.push_back({});
  nodes_[static_cast<std::size_t>(node)].first = left;
  nodes_[static_cast<std::size_t>(node)].count = 0;
  BuildNode(left, first, half, depth + 1);
  BuildNode(left + 1, first + half, count - half, depth + 1);
}

bool MeshCollider::RaycastLocal(const Ray& ray, float maxDistance, float& distance, vec3& normal) const {
  if (nodes_.empty()) return false;
  const auto& pos = mesh_->positions;
  const auto& idx = mesh_->indices;
  const InvRay inv = MakeInv(ray);
  float best = maxDistance;
  bool found = false;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    float enter = 0.0f, exit = 0.0f;
    if (!Slab(inv, node.bounds, best, enter, exit)) continue;
    if (node.count == 0) {
      stack[top++] = node.first;
      stack[top++] = node.first + 1;
      continue;
    }
    for (int i = node.first; i < node.first + node.count; ++i) {
      const std::uint32_t tri = order_[static_cast<std::size_t>(i)];
      // References, not copies: copying 12-byte vectors here stalls the loads.
      const vec3& a = pos[idx[tri * 3]];
      const vec3& b = pos[idx[tri * 3 + 1]];
      const vec3& c = pos[idx[tri * 3 + 2]];
      float t = 0.0f;
      if (RayTriangle(ray, a, b, c, best, t)) {
        best = t;
        found = true;
        normal = -glm::cross(b - a, c - a);  // front side (counter-clockwise, left-handed)
      }
    }
  }
  if (!found) return false;
  distance = best;
  normal = SafeNormalize(normal);
  return true;
}

}  // namespace engine
