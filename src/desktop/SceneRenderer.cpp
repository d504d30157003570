#include "desktop/SceneRenderer.h"

#include "desktop/MeshData.h"
#include "desktop/TextRenderer.h"

#include <epoxy/gl.h>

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

Lighting sceneLighting(engine::World& world, const engine::Camera& camera) {
  for (const engine::Light* light : engine::Light::AllLive(world)) {
    if (light->type != engine::LightType::Directional) continue;
    Lighting l;
    l.direction = light->transform().forward();  // a directional light shines along its forward
    l.colour = glm::vec3(light->color.r, light->color.g, light->color.b);
    l.intensity = light->intensity;
    return l;
  }
  // No light of its own: a key light over the camera's shoulder, so that
  // what the camera sees is lit and still shows its shape.
  const engine::Transform& t = camera.transform();
  Lighting key;
  key.direction = t.forward() - 0.6f * t.up() + 0.35f * t.right();
  return key;
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, TextRenderer& text) : renderer_(renderer), text_(text) {
  transparent_.reserve(64);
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

const GpuMesh* SceneRenderer::meshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second.gpu;
  // New, or an old entry whose mesh died and whose address came back.
  MeshData data;
  data.positions = mesh->positions;
  data.normals = mesh->normals;
  data.uvs = mesh->uvs;
  data.indices = mesh->indices;
  CachedMesh entry{mesh, GpuMesh::upload(data)};  // a broken mesh uploads as empty and draws nothing
  auto [placed, _] = meshes_.insert_or_assign(mesh.get(), std::move(entry));
  return &placed->second.gpu;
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
    drawWorld(world, *camera);
  }
  drawCanvases(world);
  renderer_.endFrame();
  stats_.render = renderer_.stats();
}

void SceneRenderer::drawWorld(engine::World& world, const engine::Camera& camera) {
  renderer_.setCamera(camera.worldToCameraMatrix(), camera.projectionMatrix());
  renderer_.setLighting(sceneLighting(world, camera));

  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  transparent_.clear();
  for (const engine::MeshRenderer* r : engine::MeshRenderer::AllLive(world)) {
    const GpuMesh* gpu = meshFor(r->mesh());
    if (gpu == nullptr || gpu->empty()) continue;
    MeshMaterial m;
    bool translucentTexture = false;
    if (const engine::Material* mat = r->sharedMaterial().get()) {
      m.colour = rgba(mat->color);
      m.textureOffset = mat->mainTextureOffset;
      m.textureScale = mat->mainTextureScale;
      if (const CachedTexture* t = textureFor(mat->mainTexture, true)) {
        m.texture = &t->gpu;
        translucentTexture = t->translucent;
      }
    }
    const glm::mat4 model = r->transform().LocalToWorld();
    ++stats_.meshes;
    if (m.colour.a < 1.0f || translucentTexture) {
      m.transparent = true;
      const glm::vec3 centre = r->worldBounds().center();
      transparent_.push_back({glm::dot(centre - eye, forward), static_cast<int>(transparent_.size()), gpu, model, m});
      continue;
    }
    renderer_.drawMesh(*gpu, model, m);
  }

  // Blended surfaces last, the farthest first, so nearer ones cover them.
  // (std::sort with the registration order breaking ties: stable, and unlike
  // std::stable_sort it needs no buffer each frame.)
  std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Transparent& t : transparent_) renderer_.drawMesh(*t.mesh, t.model, t.material);
  stats_.transparentMeshes = static_cast<int>(transparent_.size());

  for (const engine::ParticleEffect* effect : engine::ParticleEffect::AllLive(world)) {
    if (effect->particleCount() == 0) continue;
    particles_.clear();
    for (std::size_t i = 0; i < effect->particleCount(); ++i) {
      const engine::Particle& p = effect->particle(i);
      particles_.push_back({p.position, effect->size, rgba(effect->ColorOf(p))});
    }
    renderer_.drawParticles(particles_);
  }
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
