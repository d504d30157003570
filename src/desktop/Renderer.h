#pragma once

#include "desktop/Image.h"
#include "desktop/ShaderProgram.h"
#include "desktop/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace desktop {

class GpuMesh;

// The one directional light of a scene plus its ambient term.
struct Lighting {
  glm::vec3 direction{-0.3f, -1.0f, -0.5f};  // the way the light travels, world space (normalised inside)
  glm::vec3 colour{1.0f};                    // linear RGB, times intensity
  float intensity = 1.0f;
  glm::vec3 ambient{0.25f};                  // linear RGB added to every lit surface
};

// How a mesh is coloured: colour * texture(uv * textureScale + textureOffset),
// lit by the scene's light unless unlit.
struct MeshMaterial {
  glm::vec4 colour{1.0f};             // RGBA, 0..1
  const Texture* texture = nullptr;   // none = white
  glm::vec2 textureOffset{0.0f};      // UV units, added after scaling (scrolls the texture)
  glm::vec2 textureScale{1.0f};       // UV repeat
  bool lit = true;                    // false = colour and texture as they are
  bool transparent = false;           // alpha-blended, no depth writes; also when colour.a < 1
};

enum class BlendMode : std::uint8_t { Alpha, Additive };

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
};

// OpenGL 3.3 drawing primitives for one frame: lit meshes from a camera,
// particles as billboards, then 2D quads on top (batched by texture). Draws
// happen in call order; callers draw opaque meshes first, then transparent
// ones far to near, then particles, then the canvas.
class Renderer {
public:
  // Needs the window's GL context current; nullptr and a message on failure.
  static std::unique_ptr<Renderer> create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Sets the viewport to the whole frame and clears colour and depth.
  void beginFrame(glm::ivec2 frameSize, glm::vec4 clearColour = {0, 0, 0, 1});  // pixels; RGBA 0..1
  void setCamera(const glm::mat4& view, const glm::mat4& projection);  // world -> view -> clip (GL)
  void setLighting(const Lighting& lighting);

  void drawMesh(const GpuMesh& mesh, const glm::mat4& model, const MeshMaterial& material);
  // Billboards facing the camera; depth-tested against meshes, no depth writes.
  // texture none = a soft round dot.
  void drawParticles(std::span<const Particle> particles, const Texture* texture = nullptr,
                     BlendMode blend = BlendMode::Alpha);
  void drawQuad(const Quad2D& quad);  // queued; drawn at the next non-2D draw, flush or endFrame
  void flush();                        // draws the queued 2D quads
  void endFrame();                     // flush(); the frame is ready to read or swap
  void finish();                       // waits until the GPU has drawn everything (offscreen pacing, timing)

  // The frame as it is now, top row first; opaque forces alpha to 255.
  Image readPixels(bool opaque = true);
  glm::ivec2 frameSize() const { return frameSize_; }
  const RenderStats& stats() const { return stats_; }  // since beginFrame
  const Texture& whiteTexture() const { return white_; }

private:
  struct QuadVertex {
    float x, y, u, v, lx, ly, r, g, b, a, fillMode, fillAmount;
  };
  struct ParticleInstance {
    float x, y, z, size, r, g, b, a;
  };

  Renderer() = default;
  void bindTexture(const Texture* texture);

  ShaderProgram meshShader_;
  ShaderProgram particleShader_;
  ShaderProgram quadShader_;
  Texture white_;
  Texture dot_;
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
  std::vector<ParticleInstance> instances_;
};

}  // namespace desktop
