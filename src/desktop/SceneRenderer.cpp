#include "desktop/SceneRenderer.h"

#include "desktop/Frustum.h"
#include "desktop/MeshData.h"
#include "desktop/TextRenderer.h"

#include "desktop/Gl.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace desktop {

namespace {

constexpr std::uint64_t kSweepEvery = 120;  // frames between sweeps of the upload caches

glm::vec4 rgba(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

FillMode fillMode(engine::FillMethod method) {
  switch (method) {
    case engine::FillMethod::Horizontal: return FillMode::Horizontal;
    case engine::FillMethod::Vertical: return FillMode::Vertical;
    case engine::FillMethod::Radial360: return FillMode::Radial360;
    case engine::FillMethod::None: break;
  }
  return FillMode::None;
}

TextStyle textStyle(const engine::CanvasItem& item) {
  TextStyle style;
  style.size = item.fontSize;
  style.colour = rgba(item.color);
  const int h = static_cast<int>(item.alignment) % 3;
  const int v = static_cast<int>(item.alignment) / 3;
  style.horizontal = h == 0 ? HAlign::Left : (h == 1 ? HAlign::Centre : HAlign::Right);
  style.vertical = v == 0 ? VAlign::Top : (v == 1 ? VAlign::Middle : VAlign::Bottom);
  style.wrap = true;  // a canvas text keeps to the width of its rectangle
  return style;
}

// The scene's lights: the last live ambient light, the first live directional light, the first
// kMaxLocalLights live point and spot lights (the first spot light with
// shadows among them throws shadows). A scene without any light gets a key
// light over the camera's shoulder, so that what the camera sees is lit and
// still shows its shape.
Lighting sceneLighting(engine::World& world, const engine::Camera& camera, const engine::Light** shadowLight) {
  Lighting l;
  bool directional = false;
  bool any = false;
  *shadowLight = nullptr;
  for (const engine::Light* light : engine::Light::AllLive(world)) {
    any = true;
    const glm::vec3 colour = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    const engine::Transform& t = light->transform();
    if (light->type == engine::LightType::Ambient) {
      l.ambient = colour;
      l.groundAmbient = glm::vec3(light->groundColor.r, light->groundColor.g, light->groundColor.b) * light->intensity;
      continue;
    }
    if (light->type == engine::LightType::Directional) {
      if (directional) continue;
      directional = true;
      l.direction = t.forward();  // a directional light shines along its forward
      l.colour = colour;
      l.intensity = 1.0f;
      continue;
    }
    if (l.localCount == kMaxLocalLights) continue;
    LocalLight& p = l.locals[static_cast<std::size_t>(l.localCount)];
    p.position = t.position();
    p.colour = colour;
    p.range = light->range;
    if (light->type == engine::LightType::Spot) {
      const float half = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
      p.direction = t.forward();
      p.cosOuter = std::cos(half);
      p.cosInner = std::cos(half * 0.8f);
      if (light->shadows && *shadowLight == nullptr) {
        *shadowLight = light;
        l.shadowLight = l.localCount;
      }
    }
    ++l.localCount;
  }
  if (!any) {
    const engine::Transform& t = camera.transform();
    l.direction = t.forward() - 0.6f * t.up() + 0.35f * t.right();
    return l;
  }
  if (!directional) l.colour = glm::vec3(0.0f);
  return l;
}

// World -> clip space of a spot light's cone, as its shadow map sees it.
glm::mat4 spotViewProjection(const engine::Light& light) {
  const engine::Transform& t = light.transform();
  const glm::mat4 view = glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
  const float angle = glm::radians(std::clamp(light.spotAngle, 1.0f, 170.0f));
  return glm::perspectiveLH_NO(angle, 1.0f, std::max(0.05f, light.range * 0.01f), std::max(light.range, 0.1f)) * view;
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, TextRenderer& text) : renderer_(renderer), text_(text) {
  renderer_.enableStaticLayers(true);
  static_.reserve(128);
  casters_.reserve(32);
  layerCasters_.reserve(32);
  transparent_.reserve(64);
  opaque_.reserve(256);
  particles_.reserve(256);
}

SceneRenderer::~SceneRenderer() = default;

engine::Camera* SceneRenderer::viewCamera(engine::World& world) {
  if (engine::Camera* main = engine::Camera::Main(world)) return main;
  // Of several, the one drawn last (the highest depth) is the one seen.
  engine::Camera* seen = nullptr;
  for (engine::Camera* c : engine::Camera::AllLive(world))
    if (seen == nullptr || c->depth > seen->depth) seen = c;
  return seen;
}

const SceneRenderer::CachedMesh* SceneRenderer::meshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second;
  // New, or an old entry whose mesh died and whose address came back.
  MeshData data;
  data.positions = mesh->positions;
  data.normals = mesh->normals;
  data.uvs = mesh->uvs;
  data.indices = mesh->indices;
  CachedMesh entry{mesh, GpuMesh::upload(data)};  // a broken mesh uploads as empty and draws nothing
  if (!mesh->positions.empty()) {
    const engine::Bounds b = mesh->CalculateBounds();
    entry.centre = b.center();
    entry.radius = 0.5f * glm::length(b.size());
  }
  auto [placed, _] = meshes_.insert_or_assign(mesh.get(), std::move(entry));
  return &placed->second;
}

SceneRenderer::Sphere SceneRenderer::boundsOf(const CachedMesh& mesh, const glm::mat4& model) {
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  return {glm::vec3(model * glm::vec4(mesh.centre, 1.0f)), mesh.radius * scale};
}

std::uint32_t SceneRenderer::lightsReaching(const Sphere& bounds) const {
  const glm::vec3 centre = bounds.centre;
  const float radius = bounds.radius;
  std::uint32_t mask = 0;
  for (int i = 0; i < lighting_.localCount; ++i) {
    const LocalLight& l = lighting_.locals[static_cast<std::size_t>(i)];
    const glm::vec3 d = centre - l.position;
    const float distance = glm::length(d);
    if (distance - radius >= l.range) continue;
    if (l.cosOuter > -1.0f && distance > radius) {
      // A sphere wholly outside the cone: its angle from the axis, less the
      // angle it spans, is wider than the cone's half-angle.
      const float axis = std::acos(std::clamp(glm::dot(d / distance, glm::normalize(l.direction)), -1.0f, 1.0f));
      if (axis - std::asin(std::min(radius / distance, 1.0f)) > std::acos(l.cosOuter)) continue;
    }
    mask |= 1u << i;
  }
  return mask;
}

int SceneRenderer::maxTextureSize() {
  if (maxTextureSize_ == 0) {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize_ = size > 0 ? size : 1024;  // 1024: what every OpenGL 3.3 renderer offers
  }
  return maxTextureSize_;
}

const SceneRenderer::CachedTexture* SceneRenderer::textureFor(const std::shared_ptr<const engine::Texture>& texture,
                                                              bool repeat) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  const auto key = reinterpret_cast<std::uintptr_t>(texture.get()) | (repeat ? 1u : 0u);
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.source.lock() == texture) return it->second.gpu.valid() ? &it->second : nullptr;
  CachedTexture entry;
  entry.source = texture;
  // A picture larger than this GPU's textures is drawn without it (said once:
  // the empty entry is cached).
  if (texture->width() > maxTextureSize() || texture->height() > maxTextureSize()) {
    engine::Log::Error("SceneRenderer: the picture \"" + texture->name() + "\" is " + std::to_string(texture->width()) +
                       "x" + std::to_string(texture->height()) + " pixels; this renderer draws at most " +
                       std::to_string(maxTextureSize()) + " a side, so it is left out");
    textures_.insert_or_assign(key, std::move(entry));
    return nullptr;
  }
  TextureOptions options;
  options.repeat = repeat;
  options.mipmaps = repeat;
  entry.gpu = Texture::fromRgba(texture->width(), texture->height(), texture->pixels().data(), options);
  const auto& px = texture->pixels();
  for (std::size_t i = 3; i < px.size(); i += 4) {
    if (px[i] < 255) {
      entry.translucent = true;
      break;
    }
  }
  auto [placed, _] = textures_.insert_or_assign(key, std::move(entry));
  return &placed->second;
}

void SceneRenderer::forgetUnused() {
  std::erase_if(meshes_, [](const auto& e) { return e.second.source.expired(); });
  std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
}

void SceneRenderer::render(engine::World& world, glm::ivec2 frameSize) {
  stats_ = {};
  if (++frames_ % kSweepEvery == 0) forgetUnused();
  engine::Camera* camera = viewCamera(world);
  renderer_.beginFrame(frameSize, camera != nullptr ? rgba(camera->backgroundColor) : kNoCameraClear);
  if (camera != nullptr) {
    stats_.camera = true;
    if (backdrop_) renderer_.drawQuad(*backdrop_);  // flushed, under everything, by the first mesh
    drawWorld(world, *camera);
  }
  drawCanvases(world);
  renderer_.endFrame();
  stats_.render = renderer_.stats();
}

void SceneRenderer::drawWorld(engine::World& world, const engine::Camera& camera) {
  renderer_.setCamera(camera.worldToCameraMatrix(), camera.projectionMatrix());
  const engine::Light* shadowLight = nullptr;
  lighting_ = sceneLighting(world, camera, &shadowLight);
  renderer_.setLighting(lighting_);
  shadowKey_ = 0;
  casters_.clear();
  if (shadowLight != nullptr) drawShadows(world, *shadowLight);

  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  const Frustum view = Frustum::FromViewProjection(camera.projectionMatrix() * camera.worldToCameraMatrix());
  transparent_.clear();
  opaque_.clear();
  static_.clear();
  for (const engine::MeshRenderer* r : engine::MeshRenderer::AllLive(world)) {
    const CachedMesh* cached = meshFor(r->mesh());
    if (cached == nullptr || cached->gpu.empty()) continue;
    const GpuMesh* gpu = &cached->gpu;
    MeshMaterial m;
    bool translucentTexture = false;
    if (const engine::Material* mat = r->sharedMaterial().get()) {
      m.colour = rgba(mat->color);
      m.lit = !mat->unlit;
      m.vertexLit = mat->vertexLit;
      m.smoothness = mat->smoothness;
      m.metallic = mat->metallic;
      m.emission = mat->emission;
      m.textureOffset = mat->mainTextureOffset;
      m.textureScale = mat->mainTextureScale;
      if (const CachedTexture* t = textureFor(mat->mainTexture, true)) {
        m.texture = &t->gpu;
        translucentTexture = t->translucent;
      }
    }
    const glm::mat4 model = r->transform().LocalToWorld();
    // What the camera cannot see costs its vertices and triangles all the same: left out.
    const Sphere bounds = boundsOf(*cached, model);
    if (view.excludes(bounds.centre, bounds.radius)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.meshes;
    if (m.colour.a < 1.0f || translucentTexture) {
      m.transparent = true;
      const glm::vec3 centre = r->worldBounds().center();
      transparent_.push_back({glm::dot(centre - eye, forward), static_cast<int>(transparent_.size()), gpu, model, m,
                              lightsReaching(bounds)});
      continue;
    }
    // Over the camera's picture, which changes every frame, nothing is cached.
    (r->isStatic && !backdrop_ ? static_ : opaque_)
        .push_back({glm::dot(bounds.centre - eye, forward), static_cast<int>(opaque_.size()), gpu, model, m,
                    lightsReaching(bounds)});
  }

  // Opaque surfaces near to far: what lies behind a nearer surface fails the
  // depth test before it is shaded (the room's walls behind the cabinet
  // behind the board cost one layer of lit pixels, not three).
  const auto nearFirst = [](const Transparent& a, const Transparent& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  };
  // The room first: drawn once for a camera and lights that stay, then copied.
  // The darts' shadows fall on it (the board's face): while they move, what
  // they fall on is drawn again over the cached room; once they rest, it is
  // drawn again into the cache.
  if (!static_.empty()) {
    const std::uint64_t key = staticKey(camera);
    const bool shadowsMoved = shadowKey_ != layerShadows_;
    const PixelRect changed = shadowsMoved ? shadowChange(camera) : PixelRect{};
    if (shadowsMoved && shadowKey_ == lastShadowKey_ && renderer_.beginStaticLayerUpdate(key)) {
      drawShadowReceivers(changed);
      renderer_.endStaticLayerUpdate();
      layerShadows_ = shadowKey_;
      layerCasters_ = casters_;
    }
    if (renderer_.beginStaticLayer(key)) {
      if (renderer_.fillingStaticLayer()) {
        layerShadows_ = shadowKey_;
        layerCasters_ = casters_;
      }
      std::sort(static_.begin(), static_.end(), nearFirst);
      for (const Transparent& t : static_) renderer_.drawMesh(*t.mesh, t.model, t.material, t.lights);
      renderer_.endStaticLayer();
    } else if (shadowKey_ != layerShadows_) {
      drawShadowReceivers(changed);
    }
  }
  lastShadowKey_ = shadowKey_;
  std::sort(opaque_.begin(), opaque_.end(), nearFirst);
  for (const Transparent& t : opaque_) renderer_.drawMesh(*t.mesh, t.model, t.material, t.lights);

  // Blended surfaces last, the farthest first, so nearer ones cover them.
  // (std::sort with the registration order breaking ties: stable, and unlike
  // std::stable_sort it needs no buffer each frame.)
  std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Transparent& t : transparent_) renderer_.drawMesh(*t.mesh, t.model, t.material, t.lights);
  stats_.transparentMeshes = static_cast<int>(transparent_.size());

  for (const engine::ParticleEffect* effect : engine::ParticleEffect::AllLive(world)) {
    if (effect->particleCount() == 0) continue;
    particles_.clear();
    for (std::size_t i = 0; i < effect->particleCount(); ++i) {
      const engine::Particle& p = effect->particle(i);
      particles_.push_back({p.position, effect->SizeOf(p), rgba(effect->ColorOf(p))});
    }
    renderer_.drawParticles(particles_, static_cast<ParticleSprite>(effect->sprite),
                            effect->additive ? BlendMode::Additive : BlendMode::Alpha);
  }
}

void SceneRenderer::drawShadowReceivers(const PixelRect& where) {
  const int light = lighting_.shadowLight;
  if (light < 0 || where.empty()) return;
  renderer_.setScissor(&where);
  for (Transparent& t : static_) {
    if (!t.material.lit || t.material.vertexLit || (t.lights & (1u << light)) == 0) continue;
    t.material.overCachedLayer = true;
    renderer_.drawMesh(*t.mesh, t.model, t.material, t.lights);
  }
  renderer_.setScissor(nullptr);
}

PixelRect SceneRenderer::shadowChange(const engine::Camera& camera) const {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const glm::ivec2 frame = renderer_.frameSize();
  // A caster's shadow lies within its box and that box pushed away from the
  // light to the end of the light's reach.
  const auto reach = [&](const Sphere& b) -> PixelRect {
    if (glm::length(b.centre - shadowLightPosition_) <= b.radius) return {0, 0, frame.x, frame.y};
    glm::vec3 points[16];
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner = b.centre + b.radius * glm::vec3((i & 1) != 0 ? 1 : -1, (i & 2) != 0 ? 1 : -1,
                                                               (i & 4) != 0 ? 1 : -1);
      points[i] = corner;
      points[i + 8] = shadowLightPosition_ + glm::normalize(corner - shadowLightPosition_) * shadowLightRange_;
    }
    return ProjectedRect(points, viewProjection, frame);
  };
  // The casters that moved, came or went since the room was cached.
  PixelRect changed;
  const auto addUnmatched = [&](const std::vector<Caster>& from, const std::vector<Caster>& in) {
    for (const Caster& c : from) {
      const bool same = std::any_of(in.begin(), in.end(), [&](const Caster& o) { return o.key == c.key; });
      if (!same) changed = changed.unite(reach(c.bounds));
    }
  };
  addUnmatched(casters_, layerCasters_);
  addUnmatched(layerCasters_, casters_);
  return changed.cut({0, 0, frame.x, frame.y});
}

std::uint64_t SceneRenderer::staticKey(const engine::Camera& camera) const {
  // FNV-1a over what the static layer's picture depends on.
  std::uint64_t h = 1469598103934665603ull;
  const auto add = [&h](const void* data, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const glm::mat4 view = camera.worldToCameraMatrix(), projection = camera.projectionMatrix();
  add(&view, sizeof view);
  add(&projection, sizeof projection);
  add(&lighting_, sizeof lighting_);
  for (const Transparent& t : static_) {
    add(&t.model, sizeof t.model);
    add(&t.mesh, sizeof t.mesh);
    add(&t.material.colour, sizeof t.material.colour);
    add(&t.material.texture, sizeof t.material.texture);
    add(&t.material.textureOffset, sizeof t.material.textureOffset);
    add(&t.material.textureScale, sizeof t.material.textureScale);
  }
  return h;
}

void SceneRenderer::drawShadows(engine::World& world, const engine::Light& light) {
  bool began = false;
  std::uint64_t key = 1469598103934665603ull;  // FNV-1a over the casters drawn
  casters_.clear();
  shadowLightPosition_ = light.transform().position();
  shadowLightRange_ = std::max(light.range, 0.1f);
  const glm::mat4 lightViewProjection = spotViewProjection(light);
  const Frustum cone = Frustum::FromViewProjection(lightViewProjection);
  for (const engine::MeshRenderer* r : engine::MeshRenderer::AllLive(world)) {
    if (!r->castShadows) continue;
    const CachedMesh* cached = meshFor(r->mesh());
    if (cached == nullptr || cached->gpu.empty()) continue;
    const glm::mat4 model = r->transform().LocalToWorld();
    const Sphere bounds = boundsOf(*cached, model);
    if (cone.excludes(bounds.centre, bounds.radius)) continue;  // out of the light's cone: no shadow to throw
    if (!began) {
      renderer_.beginShadows(lightViewProjection);
      began = true;
    }
    renderer_.drawShadowCaster(cached->gpu, model);
    std::uint64_t one = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&model);
    for (std::size_t i = 0; i < sizeof model; ++i) one = (one ^ bytes[i]) * 1099511628211ull;
    one = (one ^ reinterpret_cast<std::uintptr_t>(cached)) * 1099511628211ull;
    casters_.push_back({one, bounds});
    key = (key ^ one) * 1099511628211ull;
  }
  shadowKey_ = key;
  if (began) renderer_.endShadows();
}

void SceneRenderer::drawCanvases(engine::World& world) {
  canvas_.Collect(world);
  for (const engine::CanvasItem& item : canvas_.items()) {
    const glm::vec2 position = item.screenRect.min;
    const glm::vec2 size = item.screenRect.size();
    ++stats_.canvasItems;
    if (item.kind == engine::CanvasItem::Kind::Text) {
      if (!item.text.empty() && item.fontSize > 0.0f) text_.draw(renderer_, item.text, position, size, textStyle(item));
      continue;
    }
    Quad2D q;
    q.position = position;
    q.size = size;
    q.colour = rgba(item.color);
    q.fill = fillMode(item.fill);
    q.fillAmount = item.fillAmount;
    if (item.sprite != nullptr) {
      const CachedTexture* t = textureFor(item.sprite->texture(), false);
      if (t == nullptr) continue;  // a sprite without pixels shows nothing
      q.texture = &t->gpu;
      q.uvRect = item.sprite->uvRect();
    }
    renderer_.drawQuad(q);
  }
}

}  // namespace desktop
