#pragma once

#include "desktop/FrameDamage.h"
#include "desktop/Image.h"
#include "desktop/ShaderProgram.h"
#include "desktop/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop {

class GpuMesh;

constexpr int kMaxLocalLights = 8;
constexpr std::uint32_t kAllLights = 0xffu;  // a mesh in reach of every local light

// A point or spot light in the room.
struct LocalLight {
  glm::vec3 position{0.0f};      // world units
  glm::vec3 colour{1.0f};        // linear RGB, times intensity
  float range = 10.0f;           // world units: nothing beyond it is lit
  glm::vec3 direction{0, 0, 1};  // spot lights: the way the cone points (normalised inside)
  float cosOuter = -1.0f;        // cosine of the cone's half-angle; -1 = a point light, all round
  float cosInner = -1.0f;        // cosine where the cone's edge starts to fade
};

// The lights of a frame: an optional directional light, a sky and ground
// ambient, up to kMaxLocalLights point and spot lights. One spot light may
// throw the shadows of the casters drawn between beginShadows and endShadows.
struct Lighting {
  glm::vec3 direction{-0.3f, -1.0f, -0.5f};  // the way the light travels, world space (normalised inside)
  glm::vec3 colour{1.0f};                    // linear RGB, times intensity; black = no directional light
  float intensity = 1.0f;
  glm::vec3 ambient{0.25f};                  // linear RGB added to every lit surface facing up
  glm::vec3 groundAmbient{-1.0f};            // ... facing down; negative = the same as ambient
  std::array<LocalLight, kMaxLocalLights> locals{};
  int localCount = 0;
  int shadowLight = -1;                      // index into locals of the spot light that throws shadows; -1 none
};

// How a mesh is coloured: colour * texture(uv * textureScale + textureOffset),
// lit by the scene's lights unless unlit. Colours are sRGB as authored;
// lighting happens in linear light and the result is tone-mapped.
struct MeshMaterial {
  glm::vec4 colour{1.0f};             // RGBA, 0..1
  const Texture* texture = nullptr;   // none = white
  glm::vec2 textureOffset{0.0f};      // UV units, added after scaling (scrolls the texture)
  glm::vec2 textureScale{1.0f};       // UV repeat
  bool lit = true;                    // false = colour and texture as they are
  bool transparent = false;           // alpha-blended, no depth writes; also when colour.a < 1
  float smoothness = 0.3f;            // 0 matt .. 1 glossy highlights
  float metallic = 0.0f;              // 0 plastic .. 1 metal
  float emission = 0.0f;              // the colour glows by this factor beside its lighting
  bool vertexLit = false;             // lit at the corners only (big plain surfaces; no shadows, cheap)
  bool overCachedLayer = false;       // drawn again over the static layer it is in: wins at its own depth
};

enum class BlendMode : std::uint8_t { Alpha, Additive };

// The picture on a particle's square.
enum class ParticleSprite : std::uint8_t {
  Dot,    // a soft round dot
  Spark,  // a bright core with a faint halo
  Ring,   // a thin ring: grows into a shock wave
  Star,   // a four-pointed twinkle
  Smoke,  // a soft, lumpy puff
};

// A camera-facing square of a particle effect.
struct Particle {
  glm::vec3 position{0.0f};  // world units
  float size = 0.1f;         // world units, edge length
  glm::vec4 colour{1.0f};    // RGBA, 0..1, times the particle texture
};

// How much of a 2D quad is drawn, like a phone engine's filled image.
enum class FillMode : std::uint8_t {
  None,       // whole quad
  Radial360,  // a pie from 12 o'clock, clockwise; fillAmount 0.25 = up to 3 o'clock
  Horizontal, // from the left edge
  Vertical,   // from the bottom edge
};

// An unlit textured quad in pixel space: (0,0) is the bottom-left of the
// frame, y up, as the game's screen positions are.
struct Quad2D {
  glm::vec2 position{0.0f};         // pixels, bottom-left corner before rotation
  glm::vec2 size{0.0f};             // pixels
  glm::vec2 pivot{0.5f};            // rotation centre as a fraction of size
  float rotation = 0.0f;            // radians, counter-clockwise
  glm::vec4 colour{1.0f};           // RGBA 0..1, times the texture
  const Texture* texture = nullptr; // none = plain colour
  glm::vec4 uvRect{0, 0, 1, 1};     // u0, v0 (bottom-left), u1, v1 (top-right): a sprite in an atlas
  FillMode fill = FillMode::None;
  float fillAmount = 1.0f;          // 0..1 of the fill
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int quads = 0;
  int particles = 0;
  bool staticLayerCopied = false;  // the static layer came from the cache
  bool staticLayerRepaired = false;  // ... into the rectangles the last frames drew over only
};

// OpenGL 3.3 drawing primitives for one frame: lit meshes from a camera,
// particles as billboards, then 2D quads on top (batched by texture). Draws
// happen in call order; callers draw shadow casters first (beginShadows ..
// endShadows), then opaque meshes, then transparent ones far to near, then
// particles, then the canvas. With multisampling the frame is drawn into a
// multisampled buffer and resolved by endFrame.
class Renderer {
public:
  // Needs the window's GL context current; nullptr and a message on failure.
  // msaaSamples: anti-aliasing samples per pixel (0 = off; fewer if the driver has fewer).
  static std::unique_ptr<Renderer> create(std::string& error, int msaaSamples = 0);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Sets the viewport to the whole frame; its colour and depth are cleared
  // before the first thing is drawn (or the static layer restored instead).
  void beginFrame(glm::ivec2 frameSize, glm::vec4 clearColour = {0, 0, 0, 1});  // pixels; RGBA 0..1
  // What the window's back buffer holds when the next frame begins (see
  // BackBufferAge): with the last frames known, a static layer from the cache
  // is restored only where they drew over it. 0: copied whole.
  void setBackBufferAge(int age) { backBufferAge_ = age; }
  void setCamera(const glm::mat4& view, const glm::mat4& projection);  // world -> view -> clip (GL)
  void setLighting(const Lighting& lighting);

  // Shadows of the lighting's shadow light: the casters drawn between these
  // two calls darken what the later meshes draw. lightViewProjection: world ->
  // the light's clip space. Without a shadow pass a frame has no shadows.
  void beginShadows(const glm::mat4& lightViewProjection);
  void drawShadowCaster(const GpuMesh& mesh, const glm::mat4& model);
  void endShadows();

  // A static layer: what does not change from frame to frame (the room) under
  // the same camera and lights. Drawn once into a cache, copied into the
  // frames after it (colour and depth) while `key` stays the same: a static
  // camera pays for the room once. A key seen for the first time is drawn
  // straight into the frame (a moving camera never pays for the copy); the
  // second frame in a row with it fills the cache. beginStaticLayer returns true when the
  // layer must be drawn now (then endStaticLayer), false when it was copied.
  // Where the back buffer still holds the last frames (see
  // setBackBufferAge) only the rectangles that they drew over are restored.
  // Off unless enabled; call right after beginFrame (and the shadow pass),
  // before anything else is drawn.
  void enableStaticLayers(bool on);
  bool beginStaticLayer(std::uint64_t key);
  bool fillingStaticLayer() const { return drawingCache_; }  // what is drawn now goes into the cache
  void endStaticLayer();
  // Draws over the cached layer of this key (before beginStaticLayer, which
  // then copies what changed too); false, and nothing to draw, without one.
  bool beginStaticLayerUpdate(std::uint64_t key);
  void endStaticLayerUpdate();

  // Meshes drawn from now on change only the pixels inside rect (GL pixels,
  // y up); nullptr: the whole frame again.
  void setScissor(const PixelRect* rect);

  // lights: which of the lighting's local lights reach the mesh (bit i = locals[i]);
  // leaving out the far ones saves their cost on every pixel of the mesh.
  void drawMesh(const GpuMesh& mesh, const glm::mat4& model, const MeshMaterial& material,
                std::uint32_t lights = kAllLights);
  // Billboards facing the camera; depth-tested against meshes, no depth writes.
  // texture none = a soft round dot.
  void drawParticles(std::span<const Particle> particles, const Texture* texture = nullptr,
                     BlendMode blend = BlendMode::Alpha);
  void drawParticles(std::span<const Particle> particles, ParticleSprite sprite, BlendMode blend);
  void drawQuad(const Quad2D& quad);  // queued; drawn at the next non-2D draw, flush or endFrame
  void flush();                        // draws the queued 2D quads
  void endFrame();                     // flush(); the frame is ready to read or swap
  void finish();                       // waits until the GPU has drawn everything (offscreen pacing, timing)

  // The frame as it is now, top row first; opaque forces alpha to 255.
  Image readPixels(bool opaque = true);
  glm::ivec2 frameSize() const { return frameSize_; }
  const RenderStats& stats() const { return stats_; }  // since beginFrame
  const Texture& whiteTexture() const { return white_; }
  int msaaSamples() const { return samples_; }  // 0 = drawn straight into the window's buffer

private:
  struct QuadVertex {
    float x, y, u, v, lx, ly, r, g, b, a, fillMode, fillAmount;
  };
  struct ParticleInstance {
    float x, y, z, size, r, g, b, a;
  };

  Renderer() = default;
  void bindTexture(const Texture* texture);
  void ensureTarget();        // the multisampled buffer at the frame's size
  struct MeshProgram {
    ShaderProgram program;
    std::uint64_t lightingVersion = 0;  // the lighting its uniforms hold
    std::uint32_t lights = 0;           // ... and which of its local lights
  };
  // The mesh program for a material and the frame's lights, built the first time it is needed.
  // lit: 0 unlit, 1 per pixel, 2 per vertex; textured: the material has a picture.
  MeshProgram* meshProgram(int lit, int locals, int shadow, bool textured, std::string& error);
  void uploadLighting(MeshProgram& program, std::uint32_t lights);  // light uniforms, once per change

  struct Target {  // a framebuffer of our own: colour and depth
    unsigned fbo = 0, colour = 0, depth = 0;
    bool texture = false;  // colour is a texture (to be drawn), else a renderbuffer (to be blitted)
    glm::ivec2 size{0};
  };
  // A texture's colour only without multisampling.
  bool makeTarget(Target& target, glm::ivec2 size, int samples, bool textureColour = false);
  void releaseTarget(Target& target);
  void bindTarget();          // the frame's buffer: ours or the window's
  // The static layer into the frame: whole, or only into these rectangles.
  void copyCache(const FrameDamage* only = nullptr);
  void restoreLayer(std::uint64_t key);  // from the cache: whole, or repairing the last frames
  void drawingIntoFrame();    // the frame's deferred clear, before its first drawing
  void recordFrame();         // keeps what this frame drew over, for the frames after it

  // A past frame: whether its picture was the cached layer (with key) under
  // what it drew, and where it drew.
  struct PastFrame {
    bool layered = false;
    std::uint64_t key = 0;
    FrameDamage damage;
  };
  static constexpr int kPastFrames = 3;  // the oldest back buffer repaired rather than copied whole
  int backBufferAge_ = 0;
  bool clearPending_ = false;   // beginFrame's clear not yet done
  bool drewIntoFrame_ = false;  // something was drawn into the frame since beginFrame
  bool recorded_ = false;       // endFrame kept this frame in past_
  bool layered_ = false;        // this frame's layer came from the cache ...
  std::uint64_t layeredKey_ = 0;  // ... with this key
  FrameDamage damage_;          // what this frame drew over its layer
  FrameDamage repair_;          // this frame's restore: the past frames' damage
  FrameDamage cacheDamage_;     // what this frame drew into the cached layer
  bool scissored_ = false;      // meshes are cut to scissor_
  PixelRect scissor_;
  std::array<PastFrame, kPastFrames> past_{};  // [0] the last frame

  int samples_ = 0;
  bool staticLayers_ = false;
  bool useTarget_ = false;    // this frame is drawn into frame_
  Target frame_;
  Target cache_;              // the static layer as last drawn
  std::uint64_t cacheKey_ = 0;
  std::uint64_t askedKey_ = 0;  // the layer the last beginStaticLayer asked for
  bool cacheValid_ = false;
  bool drawingCache_ = false; // between a beginStaticLayer that draws and its endStaticLayer
  glm::vec4 clear_{0.0f};     // this frame's clear colour
  unsigned shadowFbo_ = 0, shadowMap_ = 0;
  bool shadowsOn_ = false;    // a shadow pass ran this frame
  std::uint64_t lightingVersion_ = 1;
  std::unordered_map<int, MeshProgram> meshPrograms_;  // by picture, lit, local light count and shadow light
  bool resolved_ = false;    // endFrame resolved the multisampled frame
  glm::mat4 shadowViewProjection_{1.0f};
  ShaderProgram shadowShader_;
  ShaderProgram copyShader_;  // the static layer's picture into the frame
  Texture sprites_[5];

  ShaderProgram particleShader_;
  ShaderProgram quadShader_;       // with the fills
  ShaderProgram plainQuadShader_;  // without: whole quads only
  Texture white_;
  unsigned quadVao_ = 0, quadVbo_ = 0, quadEbo_ = 0;
  unsigned particleVao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;

  glm::ivec2 frameSize_{0};
  glm::mat4 view_{1.0f};
  glm::mat4 projection_{1.0f};
  glm::vec3 cameraPosition_{0.0f};
  Lighting lighting_;
  RenderStats stats_;

  std::vector<QuadVertex> batch_;
  unsigned batchTexture_ = 0;
  bool batchFills_ = false;  // a queued quad is partly filled
  std::vector<ParticleInstance> instances_;
};

}  // namespace desktop
