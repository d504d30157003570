#pragma once

#include "desktop/GpuMesh.h"
#include "desktop/Renderer.h"
#include "desktop/Texture.h"

#include "engine/CanvasDrawList.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Mesh;
class Texture;
class World;
}  // namespace engine

namespace desktop {

class TextRenderer;

// What one frame drew.
struct SceneFrameStats {
  RenderStats render;         // draw calls, triangles, quads and particles
  int meshes = 0;             // mesh renderers drawn
  int transparentMeshes = 0;  // of them, blended far to near
  int culled = 0;             // mesh renderers wholly outside the camera's view, not drawn
  int canvasItems = 0;        // images and texts drawn
  bool camera = false;        // a live camera drew the 3D view
};

// Draws an engine world: the 3D view through its camera (see viewCamera):
// the shadows of the shadow-casting meshes in the light of the first spot
// light with shadows, opaque meshes lit by the first live directional light
// and up to eight point and spot lights, transparent meshes far to near,
// particles; then every live canvas in drawing order (images with sprites,
// colour, alpha and fills; texts). With no live light at all a key light
// shines from over the camera's shoulder.
// Engine meshes and textures are uploaded the first time they are drawn and
// kept while the engine still holds them. Needs the window's context current;
// destroy it before the window.
class SceneRenderer {
public:
  SceneRenderer(Renderer& renderer, TextRenderer& text);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Renders one frame of pixels frameSize (the world's screen size should match it).
  void render(engine::World& world, glm::ivec2 frameSize);

  // A picture drawn behind the 3D view of every frame from now on (the
  // camera's picture); none: the camera's clear colour alone.
  void setBackdrop(std::optional<Quad2D> quad) { backdrop_ = quad; }

  // The camera render() draws through: the main camera, else the live camera
  // with the highest depth (the first to become live among equals); none.
  static engine::Camera* viewCamera(engine::World& world);

  // Drops uploads whose engine mesh or texture is gone (render() does it every 120 frames).
  void forgetUnused();

  const SceneFrameStats& stats() const { return stats_; }
  std::size_t cachedMeshes() const { return meshes_.size(); }
  std::size_t cachedTextures() const { return textures_.size(); }
  static constexpr glm::vec4 kNoCameraClear{0.0f, 0.0f, 0.0f, 1.0f};  // RGBA with no live camera

private:
  struct CachedMesh {
    std::weak_ptr<const engine::Mesh> source;  // expired: the engine let it go
    GpuMesh gpu;
    glm::vec3 centre{0.0f};  // model space: the centre of its bounds
    float radius = 0.0f;     // model space: half the diagonal of its bounds
  };
  int maxTextureSize();  // pixels a side, from the GL driver (once)
  int maxTextureSize_ = 0;

  struct CachedTexture {
    std::weak_ptr<const engine::Texture> source;
    Texture gpu;
    bool translucent = false;  // some pixel has alpha below 255
  };
  struct Transparent {
    float depth = 0;  // distance along the view, world units
    int order = 0;    // registration order among this frame's transparent meshes
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    MeshMaterial material;
    std::uint32_t lights = kAllLights;
  };

  struct Sphere {
    glm::vec3 centre{0.0f};  // world units
    float radius = 0.0f;
  };
  const CachedMesh* meshFor(const std::shared_ptr<const engine::Mesh>& mesh);
  static Sphere boundsOf(const CachedMesh& mesh, const glm::mat4& model);  // in the world
  // The local lights whose reach meets a mesh's bounding sphere (bit i = light i).
  std::uint32_t lightsReaching(const Sphere& bounds) const;
  // Material textures repeat (scrolling offsets) and have mipmaps; sprite
  // textures clamp at their edges. The same picture used both ways is uploaded twice.
  const CachedTexture* textureFor(const std::shared_ptr<const engine::Texture>& texture, bool repeat);
  void drawWorld(engine::World& world, const engine::Camera& camera);
  void drawCanvases(engine::World& world);
  void drawShadows(engine::World& world, const engine::Light& light);  // the casters into the light's map
  std::uint64_t staticKey(const engine::Camera& camera) const;
  // The static meshes lit per pixel by the light that throws shadows, drawn
  // again over what they were, inside `where` only.
  void drawShadowReceivers(const PixelRect& where);
  // Where on screen this frame's shadows may differ from the cached room's.
  PixelRect shadowChange(const engine::Camera& camera) const;  // changes when the static layer would look different

  Renderer& renderer_;
  TextRenderer& text_;
  std::unordered_map<const engine::Mesh*, CachedMesh> meshes_;
  std::unordered_map<std::uintptr_t, CachedTexture> textures_;  // address | 1 when repeating
  std::vector<Transparent> transparent_;
  std::vector<Transparent> opaque_;  // the same records, drawn near to far
  std::vector<Transparent> static_;  // opaque and static: the cached layer
  std::vector<Particle> particles_;
  Lighting lighting_;  // this frame's
  std::uint64_t shadowKey_ = 0;      // this frame's shadow casters, where they were drawn
  std::uint64_t lastShadowKey_ = 0;  // ... the last frame's
  std::uint64_t layerShadows_ = 0;   // the casters whose shadows the cached room shows
  struct Caster {
    std::uint64_t key = 0;  // its mesh and place
    Sphere bounds;
  };
  std::vector<Caster> casters_;       // this frame's, in the shadow light's cone
  std::vector<Caster> layerCasters_;  // those the cached room's shadows come from
  glm::vec3 shadowLightPosition_{0.0f};
  float shadowLightRange_ = 0.0f;
  engine::CanvasDrawList canvas_;
  SceneFrameStats stats_;
  std::uint64_t frames_ = 0;
  std::optional<Quad2D> backdrop_;
};

}  // namespace desktop
