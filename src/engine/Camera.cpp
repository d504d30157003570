/*
 * Converts points between world, viewport and screen space, and builds the rays and drawing
 * matrices of a camera placed by its object's transform. World conversions go through camera
 * space, and screen conversions are the viewport ones with a scaling by pixel size added. The
 * point and ray methods work the projection out by hand from fieldOfView and aspect(), so a change
 * of projection has to be made in them and in projectionMatrix() alike. Enabling and disabling
 * maintain the world's shared list of cameras that Main searches.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Fields.h"
#include "engine/LiveList.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Depths this close to the camera plane would divide by zero.
float SafeDepth(float z) {
  constexpr float kTiny = 1e-6f;
  if (std::fabs(z) >= kTiny) return z;
  // Keeps the sign, so a point just behind the camera plane still comes out mirrored like the
  // others behind it.
  return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

void Camera::DeclareFields(Fields& f) {
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("backgroundColor", backgroundColor);
  f.Field("depth", depth);
}

void Camera::OnEnable() { world().Service<LiveList<Camera>>().Add(this); }
void Camera::OnDisable() { world().Service<LiveList<Camera>>().Remove(this); }

const std::vector<Camera*>& Camera::AllLive(World& world) { return world.Service<LiveList<Camera>>().items(); }

Camera* Camera::Main(World& world) {
  for (Camera* c : AllLive(world))
    if (c->object().CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return world().screenWidth(); }
int Camera::pixelHeight() const { return world().screenHeight(); }
float Camera::aspect() const {
  // A screen of zero height counts as one pixel high, which keeps the division finite.
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The right-hand factor applies first: move the camera to the origin, then undo its rotation.
  // Swapped, the world would turn about its own origin instead of about the camera.
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(mat4(1.0f), -t.position());
}

mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
  const Transform& t = transform();
  const vec3 c = glm::inverse(t.rotation()) * (world - t.position());  // camera space, +z forward
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float z = SafeDepth(c.z);
  // At 60 degrees tanHalf is about 0.577, so a point 10 ahead and 5.77 up gives y = 0.5 + 0.5 *
  // 5.77 / 5.77 = 1, the top edge. The returned z is the true depth, not the clamped one.
  return {0.5f + 0.5f * c.x / (z * tanHalf * aspect()), 0.5f + 0.5f * c.y / (z * tanHalf), c.z};
}

vec3 Camera::ViewportToWorldPoint(vec3 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float z = viewport.z;
  // Inverts WorldToViewportPoint. The offsets grow with z, so at z = 0 every viewport point lands
  // on the camera's position.
  const vec3 c{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * z, (viewport.y * 2.0f - 1.0f) * tanHalf * z, z};
  const Transform& t = transform();
  return t.position() + t.rotation() * c;
}

vec3 Camera::ScreenToViewportPoint(vec3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

vec3 Camera::ViewportToScreenPoint(vec3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

vec3 Camera::WorldToScreenPoint(vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

vec3 Camera::ScreenToWorldPoint(vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(vec3 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const vec3 c{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
  const Transform& t = transform();
  const quat q = t.rotation();
  Ray ray;
  // c has z = 1, so scaling it by nearClipPlane reaches the near plane itself, also for slanted
  // rays towards the corners.
  ray.origin = t.position() + q * (c * nearClipPlane);
  ray.direction = glm::normalize(q * c);
  return ray;
}

Ray Camera::ScreenPointToRay(vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
