/*
 * Draws frames with OpenGL: lit meshes, instanced particles and batched 2D quads, sent straight to
 * the window's buffer or to a multisampled one that endFrame resolves. beginFrame only notes the
 * clear; the first draw to reach the frame carries it out, unless a copy of the cached static
 * layer replaces it. Quads wait in batch_ until flush, which mesh and particle draws and camera or
 * scissor changes call first so that painting order holds. Mesh, particle and quad draws also note
 * the pixels they may touch, and that history lets restoreLayer copy back just the disturbed parts
 * of the layer.
 */
#include "desktop/Renderer.h"

#include "desktop/GpuMesh.h"

#include "desktop/Gl.h"
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace desktop {

namespace {

// Sizes the vertex buffer, the index buffer and the reserve of batch_ alike. drawQuad flushes at
// this many quads (16384 vertices), so the upload in flush never outgrows the buffer.
constexpr std::size_t kMaxBatchQuads = 4096;

// The pixels that a box in model space can cover once drawn through mvp.
PixelRect screenRect(const glm::mat4& mvp, glm::vec3 lo, glm::vec3 hi, glm::ivec2 frame) {
  // The three low bits of i choose low or high on x, y and z: i = 5 (binary 101) gives hi.x, lo.y,
  // hi.z. All eight are needed because a rotation or perspective can make any corner the outermost
  // one.
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z};
  return ProjectedRect(corners, mvp, frame);
}

// The lights of a mesh, shared by both stages: the per-pixel programs light
// each pixel, the per-vertex ones (LIT 2, for big, plain surfaces such as the
// room's walls) light the corners and let the pixels blend between them,
// which costs a software renderer a fraction.
const char* kMeshLighting = R"(
uniform vec3 uCameraPosition;
uniform float uShininess;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uSky;
uniform vec3 uGround;
#if LOCALS > 0
uniform vec3 uLocalPosition[LOCALS];
uniform vec3 uLocalColour[LOCALS];
uniform vec3 uLocalDirection[LOCALS];
uniform vec3 uLocalShape[LOCALS];  // 1 / range^2, cos outer, 1 / (cos inner - cos outer)
#endif
#if SHADOW >= 0
#ifdef GL_ES
precision highp sampler2DShadow;  // OpenGL ES gives shadow samplers no default precision
#endif
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowViewProjection;
float shadowAt(vec3 world) {
  vec4 p = uShadowViewProjection * vec4(world, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  q.z -= 0.0015;
  const float t = 1.0 / 1024.0;
  float s = texture(uShadowMap, q + vec3(-t, -t, 0.0));
  s += texture(uShadowMap, q + vec3(t, -t, 0.0));
  s += texture(uShadowMap, q + vec3(-t, t, 0.0));
  s += texture(uShadowMap, q + vec3(t, t, 0.0));
  return p.w > 0.0 ? s * 0.25 : 1.0;
}
#endif

// Light falling on a surface at `world` facing `n`: what its diffuse colour
// takes (ambient included) and what its highlight colour takes.
void lightAt(vec3 world, vec3 n, out vec3 diffuse, out vec3 highlight) {
  vec3 v = normalize(uCameraPosition - world);
  // Double-sided: light the side we see. Decided by geometry, not winding,
  // so left- and right-handed scenes light alike.
  n = dot(n, v) < 0.0 ? -n : n;
  float gloss = (uShininess + 8.0) / 25.0;
  diffuse = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 l = -uLightDirection;
  float nl = max(dot(n, l), 0.0);
  diffuse += uLightColour * nl;
  highlight = uLightColour * (nl * gloss * pow(max(dot(n, normalize(l + v)), 0.0), uShininess));
#if LOCALS > 0
  for (int i = 0; i < LOCALS; ++i) {
    vec3 d = uLocalPosition[i] - world;
    float dist2 = max(dot(d, d), 1e-4);
    vec3 li = d * inversesqrt(dist2);
    vec3 shape = uLocalShape[i];
    float fall = clamp(1.0 - dist2 * dist2 * shape.x * shape.x, 0.0, 1.0);
    float attenuation = fall * fall / max(dist2, 0.01);
    attenuation *= clamp((dot(-li, uLocalDirection[i]) - shape.y) * shape.z, 0.0, 1.0);
#if SHADOW >= 0
    if (i == SHADOW) attenuation *= shadowAt(world);
#endif
    vec3 c = uLocalColour[i] * (max(dot(n, li), 0.0) * attenuation);
    diffuse += c;
    highlight += c * (gloss * pow(max(dot(n, normalize(li + v)), 0.0), uShininess));
  }
#endif
}
)";

// meshProgram puts the defines, and for LIT 2 the lighting source, in front of this text. vDiffuse
// and vHighlight are written in every variant because the fragment stage declares them in every
// variant. The attribute locations must agree with the vertex arrays that the meshes bring.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec3 vDiffuse;
out vec3 vHighlight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vWorld = world.xyz;
  vUv = aUv * uUvScale + uUvOffset;
#if LIT == 2
  lightAt(vWorld, normalize(vNormal), vDiffuse, vHighlight);
#else
  vDiffuse = vec3(1.0);
  vHighlight = vec3(0.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// Colours and textures are sRGB; light adds up in linear light (gamma 2), the
// sum is tone-mapped (a soft shoulder above 0.8, no hard clipping of
// highlights) and encoded back to sRGB for the 8-bit frame. The program is
// built per kind of lighting, number of local lights, with or without the
// shadow map and with or without a picture (the software renderer runs every
// branch of a shader, so what a frame does not need is left out).
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec3 vDiffuse;
in vec3 vHighlight;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform float uMetallic;
uniform float uEmission;
out vec4 oColour;

vec3 toneMap(vec3 x) {  // as it is up to 0.8, then a soft shoulder towards 1
  vec3 over = max(x - 0.8, 0.0);
  return min(x, 0.8) + over / (1.0 + 5.0 * over);
}

void main() {
#if TEXTURED
  vec4 base = uColour * texture(uTexture, vUv);
#else
  vec4 base = uColour;  // no picture: no texture look-up for every pixel
#endif
#if LIT == 0
  oColour = base;
#else
  vec3 albedo = base.rgb * base.rgb;  // sRGB to linear
#if LIT == 2
  vec3 diffuse = vDiffuse, highlight = vHighlight;
#else
  vec3 diffuse, highlight;
  lightAt(vWorld, normalize(vNormal), diffuse, highlight);
#endif
  vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
  vec3 sum = albedo * ((1.0 - uMetallic) * diffuse + uEmission) + f0 * (highlight + (0.3 * uMetallic) * uSky);
  oColour = vec4(sqrt(toneMap(sum)), base.a);  // linear to sRGB
#endif
}
)";

// Reads location 0 alone, the same position slot as the mesh shader, so a mesh casts its shadow
// from the vertex array it is drawn with.
const char* kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

// Nothing to write: the shadow framebuffer has no colour, and the rasteriser stores the depth by
// itself.
const char* kShadowFragment = R"(void main() {}
)";

const char* kParticleVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vec4 centre = uView * vec4(aCentreSize.xyz, 1.0);
  centre.xy += aCorner * aCentreSize.w;  // offset in view space faces the camera
  gl_Position = uProjection * centre;
  vUv = aCorner + 0.5;
  vColour = aColour;
}
)";

// The texture multiplies the particle's colour, so a white picture with alpha takes on any tint
// and gives the particle its shape.
const char* kParticleFragment = R"(in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUv); }
)";

// Positions are in pixels from the bottom left: x = 320 in a frame 1280 wide becomes 320 / 1280 *
// 2 - 1 = -0.5. vLocal runs from 0 to 1 across the quad whatever part of the texture it shows, so
// fills are measured on the quad and not on the picture. With a pie fill of 0.25, the pixels
// between 12 and 3 o'clock stay. vFill is flat because its mode is a number to choose by, not one
// to blend.
const char* kQuadVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec2 aFill;
uniform vec2 uFrameSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColour;
flat out vec2 vFill;
void main() {
  gl_Position = vec4(aPosition / uFrameSize * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vLocal = aLocal;
  vColour = aColour;
  vFill = aFill;
}
)";

// Built twice: with the fills (FILLS 1) for batches that hold a partly
// filled quad, and without them for the rest (most of a canvas: the software
// renderer would work out the pie's angle for every pixel of every glyph).
const char* kQuadFragment = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
flat in vec2 vFill;
uniform sampler2D uTexture;
out vec4 oColour;
const float TAU = 6.28318530718;
void main() {
#if FILLS
  int mode = int(vFill.x + 0.5);
  float amount = vFill.y;
  if (mode != 0 && amount < 1.0) {
    if (amount <= 0.0) discard;
    if (mode == 1) {
      vec2 d = vLocal - 0.5;
      float angle = atan(d.x, d.y);  // 0 at 12 o'clock, growing clockwise
      if (angle < 0.0) angle += TAU;
      if (angle > amount * TAU) discard;
    } else if (mode == 2) {
      if (vLocal.x > amount) discard;
    } else if (mode == 3) {
      if (vLocal.y > amount) discard;
    }
  }
#endif
  oColour = vColour * texture(uTexture, vUv);
}
)";

// The static layer's picture over the whole frame, one texel a pixel.
const char* kCopyVertex = R"(out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));  // a strip of 4 corners
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Its depth too, so that what is drawn after it meets the room where it
// should (a dart's point sunk into the board stays hidden).
const char* kCopyFragment = R"(in vec2 vUv;
uniform sampler2D uTexture;
uniform highp sampler2D uDepth;
out vec4 oColour;
void main() {
  oColour = texture(uTexture, vUv);
  gl_FragDepth = texture(uDepth, vUv).r;
}
)";
constexpr int kCopyDepthUnit = 2;  // the shadow map keeps unit 1

// The shader steps one texel (1 / 1024) each way for its four taps and takes their average, so a
// new size here needs the constant in shadowAt changed with it.
constexpr int kShadowMapSize = 1024;  // texels a side; the shader's PCF step matches it

// The particle pictures, white with alpha, made here so no file is needed.
Texture makeSprite(ParticleSprite kind) {
  constexpr int n = 64;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1: column 0 gives about -0.984 and column 63 about 0.984,
      // so the picture is symmetric about its middle. In the corners d grows past 1, which is why
      // the shapes below clamp.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Stays fully transparent for a kind that the switch does not know.
      float a = 0.0f;
      switch (kind) {
        // The root keeps the disc full until near its rim: at d = 0.75 alpha is still 0.5.
        case ParticleSprite::Dot: a = std::sqrt(std::clamp(1.0f - d, 0.0f, 1.0f)); break;
        case ParticleSprite::Spark: {
          // The bright core ends at a third of the radius, while the faint halo reaches the rim.
          // At d = 0.5 only the halo is left: 0.35 * 0.25, about 0.09.
          const float core = std::clamp(1.0f - d * 3.0f, 0.0f, 1.0f);
          const float halo = std::clamp(1.0f - d, 0.0f, 1.0f);
          a = std::min(1.0f, core + 0.35f * halo * halo);
          break;
        }
        case ParticleSprite::Ring: {
          // A band centred on radius 0.82 that fades to nothing 0.12 to either side, so it lies
          // between 0.70 and 0.94 and does not touch the picture's edge.
          const float r = std::abs(d - 0.82f) / 0.12f;
          a = std::clamp(1.0f - r * r, 0.0f, 1.0f);
          break;
        }
        case ParticleSprite::Star: {
          // Each arm is thin across (gone at 1/9 from its axis) and tapers along its length. The
          // larger of the two is taken, not their sum, so the crossing does not double; the round
          // core then fills the middle out to d = 0.4.
          const float ax = std::abs(dx), ay = std::abs(dy);
          const float arms = std::max(std::clamp(1.0f - ay * 9.0f, 0.0f, 1.0f) * (1.0f - ax),
                                      std::clamp(1.0f - ax * 9.0f, 0.0f, 1.0f) * (1.0f - ay));
          const float core = std::clamp(1.0f - d * 2.5f, 0.0f, 1.0f);
          a = std::min(1.0f, arms + core * core);
          break;
        }
        case ParticleSprite::Smoke: {
          // The product of the sines lies in -1..1, so lumps stays between 0.5 and 1: it mottles
          // the puff without punching holes in it. The squared falloff takes the alpha to zero at
          // the rim.
          const float lumps = 0.75f + 0.25f * std::sin(dx * 9.0f + 1.3f) * std::sin(dy * 7.0f + 0.4f);
          const float e = std::clamp(1.0f - d, 0.0f, 1.0f);
          a = e * e * lumps;
          break;
        }
      }
      const auto i = static_cast<std::size_t>((y * n + x) * 4);
      // White even where alpha is zero, so blending between neighbouring texels changes the alpha
      // alone and draws no dark fringe.
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return Texture::fromRgba(n, n, px.data(), {false, true, true});
}

// Records the attribute in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at this moment; both must be bound before the call. The offset is in bytes,
// passed as a pointer because that is how GL takes it.
void attribute(GLuint index, GLint count, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

// Builds every fixed GL object up front, so a context must be current. A failed step returns null,
// and the half-built renderer is destroyed with r.
std::unique_ptr<Renderer> Renderer::create(std::string& error, int msaaSamples) {
  std::unique_ptr<Renderer> r(new Renderer());
  // The unlit program and the lit one of a plain scene, built now so that a
  // driver that cannot compile them fails here.
  for (int lit : {0, 1, 2})
    if (r->meshProgram(lit, 0, -1, true, error) == nullptr) return nullptr;
  r->particleShader_ = ShaderProgram::build(kParticleVertex, kParticleFragment, error);
  if (!r->particleShader_.valid()) return nullptr;
  // The same source twice, with only the define differing; flush chooses between the two for each
  // batch.
  r->quadShader_ = ShaderProgram::build(kQuadVertex, (std::string("#define FILLS 1\n") + kQuadFragment).c_str(), error);
  if (!r->quadShader_.valid()) return nullptr;
  r->plainQuadShader_ = ShaderProgram::build(kQuadVertex, (std::string("#define FILLS 0\n") + kQuadFragment).c_str(), error);
  if (!r->plainQuadShader_.valid()) return nullptr;
  r->copyShader_ = ShaderProgram::build(kCopyVertex, kCopyFragment, error);
  if (!r->copyShader_.valid()) return nullptr;
  // A sampler's unit number is stored in the program, so setting it once here is enough and
  // copyCache has only textures to bind.
  r->copyShader_.use();
  r->copyShader_.set("uTexture", 0);
  r->copyShader_.set("uDepth", kCopyDepthUnit);
  r->shadowShader_ = ShaderProgram::build(kShadowVertex, kShadowFragment, error);
  if (!r->shadowShader_.valid()) return nullptr;

  // One white texel multiplies to no change, so untextured quads and meshes pass through the same
  // code as textured ones.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  r->white_ = Texture::fromRgba(1, 1, white);
  // In the order of the enum's values, since drawParticles uses the value as the index. A further
  // sprite needs this count and the clamp there raised together.
  for (int k = 0; k < 5; ++k) r->sprites_[k] = makeSprite(static_cast<ParticleSprite>(k));

  // The shadow map: depth only, compared in the shader (2x2 filtered taps).
  glGenTextures(1, &r->shadowMap_);
  glBindTexture(GL_TEXTURE_2D, r->shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering with the compare mode below blends the results of four comparisons, not four
  // depths. The default minifying filter would ask for mipmaps, which this texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the outcome of the comparison: 1 where the point is no farther from the
  // light than the stored depth, so lit, and 0 where something nearer covers it. The shader's
  // sampler2DShadow needs this mode.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &r->shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, r->shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r->shadowMap_, 0);
  // Draw and read buffers are part of the framebuffer's own state, so naming none here holds for
  // every later shadow pass.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);  // depth only (glDrawBuffer is not in OpenGL ES)
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's framebuffer is incomplete.";
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request above the driver's limit is lowered to it, and a negative one becomes 0, which means
  // drawing straight into the window's buffer.
  r->samples_ = std::clamp(msaaSamples, 0, static_cast<int>(maxSamples));

  // 2D batch: a dynamic vertex buffer and a fixed index buffer of quads.
  glGenVertexArrays(1, &r->quadVao_);
  glBindVertexArray(r->quadVao_);
  glGenBuffers(1, &r->quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->quadVbo_);
  // Only reserves the room for a full batch; flush writes the vertices into it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxBatchQuads * 4 * sizeof(QuadVertex)), nullptr,
               GL_DYNAMIC_DRAW);
  std::vector<std::uint32_t> indices;
  indices.reserve(kMaxBatchQuads * 6);
  for (std::uint32_t q = 0; q < kMaxBatchQuads; ++q) {
    // Two triangles share the diagonal from the first corner to the third: quad 2 starts at vertex
    // 8 and gives 8, 9, 10 and 8, 10, 11. This relies on drawQuad pushing its corners in order
    // around the edge.
    const std::uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glGenBuffers(1, &r->quadEbo_);
  // The vertex array remembers this binding, so it must be made while quadVao_ is bound; flush
  // then binds the vertex array alone and has its indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->quadEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto qs = static_cast<GLsizei>(sizeof(QuadVertex));
  // The index, component count and order here must match the layout locations in kQuadVertex.
  attribute(0, 2, qs, offsetof(QuadVertex, x));
  attribute(1, 2, qs, offsetof(QuadVertex, u));
  attribute(2, 2, qs, offsetof(QuadVertex, lx));
  attribute(3, 4, qs, offsetof(QuadVertex, r));
  attribute(4, 2, qs, offsetof(QuadVertex, fillMode));

  // Particles: one corner strip, instanced per particle.
  glGenVertexArrays(1, &r->particleVao_);
  glBindVertexArray(r->particleVao_);
  // In strip order: bottom left, bottom right, top left, top right. Centred on zero, so that
  // scaling by a particle's size leaves its centre in place.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &r->cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  attribute(0, 2, 2 * sizeof(float), 0);
  // The instance buffer has no storage yet. The attributes only note the buffer and offsets, and
  // drawParticles gives it storage on each call.
  glGenBuffers(1, &r->instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->instanceVbo_);
  const auto ps = static_cast<GLsizei>(sizeof(ParticleInstance));
  attribute(1, 4, ps, offsetof(ParticleInstance, x));
  attribute(2, 4, ps, offsetof(ParticleInstance, r));
  // Centre, size and colour advance once per particle, while the corner advances with every
  // vertex.
  glVertexAttribDivisor(1, 1);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  r->batch_.reserve(kMaxBatchQuads * 4);
  // GL keeps the first error until it is asked, so this one check covers the object setup above.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL reported error " + std::to_string(e) + " while setting up the renderer.";
    return nullptr;
  }
  return r;
}

// Needs the context that made these names to be current, since deletion acts on whichever context
// is.
Renderer::~Renderer() {
  const GLuint buffers[4] = {quadVbo_, quadEbo_, cornerVbo_, instanceVbo_};
  glDeleteBuffers(4, buffers);
  const GLuint arrays[2] = {quadVao_, particleVao_};
  glDeleteVertexArrays(2, arrays);
  glDeleteFramebuffers(1, &shadowFbo_);
  releaseTarget(frame_);
  releaseTarget(cache_);
  glDeleteTextures(1, &shadowMap_);
}

// Makes t ready for a size, keeping what it has when size and kind already match. Names are
// generated once and their storage is allocated anew on a change of size. The kind is textures,
// which copyCache can sample, or renderbuffers, which can be multisampled. Returns false if the
// driver will not accept the framebuffer, and leaves the window's framebuffer bound in any case
// where it had work to do.
bool Renderer::makeTarget(Target& t, glm::ivec2 size, int samples, bool textureColour) {
  // A plain 2D texture holds one sample a pixel, so multisampling always means renderbuffers.
  textureColour = textureColour && samples == 0;
  if (t.fbo != 0 && t.size == size && t.texture == textureColour) return true;
  // Texture and renderbuffer names are deleted by different calls, so the old ones must go while
  // t.texture still says what they are.
  if (t.fbo != 0 && t.texture != textureColour) releaseTarget(t);
  if (t.fbo == 0) {
    glGenFramebuffers(1, &t.fbo);
    if (textureColour) {
      glGenTextures(1, &t.colour);
    } else {
      glGenRenderbuffers(1, &t.colour);
    }
    if (textureColour) {
      glGenTextures(1, &t.depth);
    } else {
      glGenRenderbuffers(1, &t.depth);
    }
    t.texture = textureColour;
  }
  if (t.texture) {
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Nearest, because the copy reads one texel for each pixel and blended depths would belong to
    // no surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 exists; this tells the driver not to expect more.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, t.colour);
    // Colour and depth take the same sample count, without which the framebuffer would be
    // incomplete. A count of 0 gives ordinary single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  }
  if (t.texture) {
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (t.texture) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A size of zero after a failure never equals a frame's size, which beginFrame keeps at 1 or
  // more, so the next call tries again and does not take the early return.
  t.size = ok ? size : glm::ivec2(0);
  return ok;
}

void Renderer::releaseTarget(Target& t) {
  glDeleteFramebuffers(1, &t.fbo);
  if (t.texture) {
    glDeleteTextures(1, &t.colour);
    glDeleteTextures(1, &t.depth);
  } else {
    glDeleteRenderbuffers(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  // Clears the names as well, so that makeTarget generates new ones and a second release has
  // nothing to delete.
  t = {};
}

void Renderer::ensureTarget() {
  // Drawn into a buffer of our own when it is multisampled; else straight into the window's.
  useTarget_ = samples_ > 0;
  if (!useTarget_) return;
  if (!makeTarget(frame_, frameSize_, samples_)) {
    samples_ = 0;  // the driver cannot: draw straight into the window's buffer
    useTarget_ = false;
  }
}

// Framebuffer 0 is the window's. While the static layer's cache is being filled this is the wrong
// target, which is why endShadows asks drawingCache_ first.
void Renderer::bindTarget() { glBindFramebuffer(GL_FRAMEBUFFER, useTarget_ ? frame_.fbo : 0); }

void Renderer::enableStaticLayers(bool on) { staticLayers_ = on; }

// Copies the cached layer into the frame, colour and depth: into our own
// (multisampled) buffer as a blit between the same formats, into the
// window's as a picture drawn with its depth.
void Renderer::copyCache(const FrameDamage* only) {
  // A null `only` copies the whole layer; otherwise just its rectangles are copied and the rest of
  // the frame is left as it stands.
  bindTarget();
  // What the copy leaves alone still holds the layer (the last frames drew
  // only where this one repairs): nothing to clear.
  clearPending_ = false;
  if (cache_.texture) {
    // Into the window's: the layer is a texture, drawn as one screen-filling
    // picture, unblended and untested. On the software renderer this costs
    // about two thirds of a blit between buffers (2.2-3.2 ms against
    // 3.7-4.2 ms a 1280x720 frame on 2 cores).
    glViewport(0, 0, frameSize_.x, frameSize_.y);
    // GL writes depth only while the depth test is enabled, so the test is on and told to pass
    // always, not switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    copyShader_.use();
    glActiveTexture(GL_TEXTURE0 + kCopyDepthUnit);
    glBindTexture(GL_TEXTURE_2D, cache_.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_.colour);
    glBindVertexArray(particleVao_);  // any vertex array: the corners come from the vertex number
    if (only == nullptr) {
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      stats_.drawCalls += 1;
    } else {
      // The same picture, cut by the scissor to each rectangle: the
      // rasteriser touches only the pixels inside.
      glEnable(GL_SCISSOR_TEST);
      for (const PixelRect& r : only->rects()) {
        // x1 and y1 lie just outside the rectangle: from (10, 20) to (30, 50) is 20 wide and 30
        // high.
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        stats_.drawCalls += 1;
      }
      glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    // Unbound, so that filling the cache again never samples its own buffers.
    glActiveTexture(GL_TEXTURE0 + kCopyDepthUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // The renderbuffer case, used with a multisampled frame. A blit between multisampled buffers
  // needs equal sample counts and identical source and destination rectangles, so nothing may be
  // shifted or scaled here.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, useTarget_ ? frame_.fbo : 0);
  const GLbitfield what = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  if (only == nullptr) {
    glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, frameSize_.x, frameSize_.y, what, GL_NEAREST);
  } else {
    for (const PixelRect& r : only->rects())
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, what, GL_NEAREST);
  }
  // The blit bound reading and drawing to different buffers; this points both at the frame again.
  bindTarget();
}

// Puts the cached layer into the frame, if possible by repairing only what past frames drew over
// it. With a buffer age of 2, the damage of the last two frames is joined into repair_; if either
// had no layer, another key or another size, the whole layer is copied.
void Renderer::restoreLayer(std::uint64_t key) {
  layered_ = true;
  layeredKey_ = key;
  stats_.staticLayerCopied = true;
  // Our own buffer keeps every frame; the window's as its platform says.
  const int age = useTarget_ ? 1 : backBufferAge_;
  // Once something has been drawn in this frame the clear has wiped the old picture, so there is
  // no layer left to repair. An age outside 1..kPastFrames means the buffer's contents are unknown
  // or older than the history.
  bool repair = !drewIntoFrame_ && age >= 1 && age <= kPastFrames;
  repair_.reset(frameSize_);
  for (int i = 0; repair && i < age; ++i) {
    const PastFrame& past = past_[static_cast<std::size_t>(i)];
    repair = past.layered && past.key == key && past.damage.frameSize() == frameSize_;
    if (repair) repair_.addAll(past.damage);
  }
  repair_.addAll(cacheDamage_);  // what changed in the layer itself
  // Most of the frame to repair: one whole copy is the cheaper draw.
  const std::int64_t frameArea = std::int64_t{frameSize_.x} * frameSize_.y;
  // In whole numbers, more than 70%: of the 921600 pixels of a 1280x720 frame, a repair may cover
  // up to 645120.
  if (repair && repair_.area() * 10 > frameArea * 7) repair = false;
  stats_.staticLayerRepaired = repair;
  copyCache(repair ? &repair_ : nullptr);
}

// Called before anything is drawn into the frame, with the frame's buffer bound. It carries out
// the clear that beginFrame put off, at most once, and marks the frame as drawn into, which rules
// out a repair by restoreLayer.
void Renderer::drawingIntoFrame() {
  drewIntoFrame_ = true;
  if (!clearPending_) return;
  clearPending_ = false;
  // glClear obeys the depth mask, which a blended mesh leaves off; without this line the old
  // depths would survive.
  glDepthMask(GL_TRUE);
  glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
  // glClear obeys the scissor too, but the whole frame has to be cleared, so the test is lifted
  // for the moment.
  if (scissored_) glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scissored_) glEnable(GL_SCISSOR_TEST);
}

// Queued quads were asked for under the old scissor, so they go out before it changes. A null rect
// removes the limit.
void Renderer::setScissor(const PixelRect* rect) {
  flush();
  scissored_ = rect != nullptr;
  if (!scissored_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  scissor_ = *rect;
  glEnable(GL_SCISSOR_TEST);
  // GL rejects a negative width or height, so an inverted rectangle becomes an empty one, through
  // which nothing is drawn.
  glScissor(scissor_.x0, scissor_.y0, std::max(scissor_.x1 - scissor_.x0, 0), std::max(scissor_.y1 - scissor_.y0, 0));
}

// Files this frame's damage as the newest entry, past_[0]. endFrame may run more than once a
// frame, as through readPixels, and a second entry would put the buffer ages out of step.
void Renderer::recordFrame() {
  if (recorded_) return;
  recorded_ = true;
  // From the oldest down, so that each entry is copied before it is overwritten; the oldest drops
  // out.
  for (std::size_t i = kPastFrames - 1; i > 0; --i) past_[i] = past_[i - 1];
  past_[0] = {layered_, layeredKey_, damage_};
}

// Returns true when the caller has to draw the layer and false when it was copied from the cache.
// For a new key at a steady size, the first call has it drawn into the frame, the second has it
// drawn into the cache, which endStaticLayer copies over, and from the third on the copy alone
// does.
bool Renderer::beginStaticLayer(std::uint64_t key) {
  if (!staticLayers_) return true;  // no cache: draw it into the frame as it is
  flush();
  if (cacheValid_ && cacheKey_ == key && cache_.size == frameSize_) {
    restoreLayer(key);
    return false;
  }
  // Stays false until endStaticLayer, so a fill that is never finished is not taken for a whole
  // layer.
  cacheValid_ = false;
  // A camera on the move asks for a new layer every frame: drawn into the
  // frame as it is, not into the cache and copied for nothing. The cache is
  // filled once the same layer is asked for twice running.
  const bool settled = key == askedKey_;
  askedKey_ = key;
  if (!settled) {
    drawingIntoFrame();
    return true;
  }
  // The cache follows the frame's kind: textures when drawing goes to the window, multisampled
  // renderbuffers when it goes to a buffer of our own. copyCache chooses its way of copying by
  // that.
  if (!makeTarget(cache_, frameSize_, samples_, !useTarget_)) {
    // Without a buffer for it, caching is given up until enableStaticLayers turns it on again.
    staticLayers_ = false;
    drawingIntoFrame();
    return true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  glDepthMask(GL_TRUE);
  glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawingCache_ = true;
  cacheKey_ = key;
  return true;
}

// Opens the finished cache for drawing on top of it, without clearing. Returns false, with nothing
// changed, if there is no cache for this key and size. Call it before beginStaticLayer in the same
// frame: restoreLayer reads cacheDamage_ there, and the next beginFrame empties it.
bool Renderer::beginStaticLayerUpdate(std::uint64_t key) {
  if (!staticLayers_ || !cacheValid_ || cacheKey_ != key || cache_.size != frameSize_) return false;
  // Quads still waiting belong to the frame, so they are drawn before the cache is bound.
  flush();
  glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  drawingCache_ = true;
  return true;
}

void Renderer::endStaticLayerUpdate() {
  drawingCache_ = false;
  // The viewport needs no change, as the cache and the frame have the same size.
  bindTarget();
}

void Renderer::endStaticLayer() {
  // Nothing to finish when the layer went straight into the frame or came out of the cache, so
  // callers may end a layer in each case.
  if (!drawingCache_) return;
  flush();
  drawingCache_ = false;
  cacheValid_ = true;
  // Noted for recordFrame: later frames may repair this one only if it held the layer with the
  // same key.
  layered_ = true;
  layeredKey_ = cacheKey_;
  copyCache();
}

// Leaves unit 0 active, which drawMesh relies on after binding the shadow map to unit 1. A missing
// or invalid texture is replaced by the white one.
void Renderer::bindTexture(const Texture* texture) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture != nullptr && texture->valid() ? texture->id() : white_.id());
}

// Resets what belongs to one frame and binds the buffer to draw into. Nothing is cleared yet, and
// quads left over from a frame that was never ended are dropped.
void Renderer::beginFrame(glm::ivec2 frameSize, glm::vec4 clear) {
  batch_.clear();
  batchFills_ = false;
  stats_ = {};
  // A minimised window can report a size of zero, which no buffer can have and by which
  // kQuadVertex would divide.
  frameSize_ = glm::max(frameSize, glm::ivec2(1));
  shadowsOn_ = false;
  // Makes each program's stored version stale, so it takes its light uniforms afresh at its first
  // lit draw of the frame.
  ++lightingVersion_;
  resolved_ = false;
  drawingCache_ = false;
  // Must come before bindTarget, which goes by the useTarget_ decided here.
  ensureTarget();
  bindTarget();
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  clear_ = clear;
  clearPending_ = true;
  drewIntoFrame_ = false;
  recorded_ = false;
  layered_ = false;
  damage_.reset(frameSize_);
  cacheDamage_.reset(frameSize_);
  if (scissored_) glDisable(GL_SCISSOR_TEST);
  scissored_ = false;
}

void Renderer::setCamera(const glm::mat4& view, const glm::mat4& projection) {
  flush();
  view_ = view;
  projection_ = projection;
  // The inverse view takes the origin of view space to the camera's place in the world, found in
  // its fourth column: a view that moves the world by (0, 0, -5) has its camera at (0, 0, 5).
  cameraPosition_ = glm::vec3(glm::inverse(view)[3]);
}

void Renderer::setLighting(const Lighting& lighting) {
  lighting_ = lighting;
  // uploadLighting fills arrays of kMaxLocalLights entries, and the light masks have one bit a
  // light, so a larger count must not get through.
  lighting_.localCount = std::clamp(lighting.localCount, 0, kMaxLocalLights);
  ++lightingVersion_;
}

// Returns the program for one combination of features, building it at first use. Only a program
// that built is stored, so a failed one is tried again at the next request.
Renderer::MeshProgram* Renderer::meshProgram(int lit, int locals, int shadow, bool textured, std::string& error) {
  // Each feature has its own bits, so no two combinations share a key as long as locals and shadow
  // + 1 stay below 16. Textured, lit 1, three local lights and shadow 0 give 1024 + 256 + 48 + 1 =
  // 1329.
  const int key = (textured ? 1024 : 0) + lit * 256 + locals * 16 + (shadow + 1);
  auto it = meshPrograms_.find(key);
  if (it != meshPrograms_.end()) return &it->second;
  const std::string defines = "#define LIT " + std::to_string(lit) + "\n#define LOCALS " +
                              std::to_string(locals) + "\n#define SHADOW " + std::to_string(shadow) +
                              "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
  // The light uniforms live in the stage that lights.
  const std::string lighting = kMeshLighting;
  const std::string vertex = defines + (lit == 2 ? lighting : "") + kMeshVertex;
  // The fragment stage uses uSky for the sheen of metals even when the corners were lit, so the
  // variants without the lighting source declare it by themselves.
  const std::string fragment = defines + (lit == 1 ? lighting : "uniform vec3 uSky;\n") + kMeshFragment;
  MeshProgram p;
  p.program = ShaderProgram::build(vertex.c_str(), fragment.c_str(), error);
  if (!p.program.valid()) return nullptr;
  p.program.use();
  p.program.set("uTexture", 0);
  if (shadow >= 0) p.program.set("uShadowMap", 1);
  return &meshPrograms_.emplace(key, std::move(p)).first->second;
}

// Writes the light uniforms into mp's program, which must be in use. Uniforms belong to a program,
// so each one remembers which lighting version and which light mask it last received.
void Renderer::uploadLighting(MeshProgram& mp, std::uint32_t lights) {
  mp.lightingVersion = lightingVersion_;
  mp.lights = lights;
  const ShaderProgram& sp = mp.program;
  const Lighting& l = lighting_;
  // Normalising a zero vector would give NaN and spoil every lit pixel, so a missing direction
  // becomes straight down.
  const glm::vec3 dir = glm::length(l.direction) > 0.0f ? glm::normalize(l.direction) : glm::vec3(0.0f, -1.0f, 0.0f);
  sp.set("uLightDirection", dir);
  sp.set("uLightColour", l.colour * l.intensity);
  sp.set("uSky", l.ambient);
  // A negative red in groundAmbient stands for "same as the sky", which makes the ambient light
  // even from all sides.
  sp.set("uGround", l.groundAmbient.r < 0.0f ? l.ambient : l.groundAmbient);
  glm::vec3 position[kMaxLocalLights], colour[kMaxLocalLights], direction[kMaxLocalLights], shape[kMaxLocalLights];
  int count = 0;
  for (int k = 0; k < l.localCount; ++k) {
    // Chosen lights are packed together without gaps: mask 1010 puts light 1 in slot 0 and light 3
    // in slot 1. count then equals the LOCALS that the program was built with, as drawMesh counts
    // the same bits.
    if ((lights & (1u << k)) == 0) continue;
    const LocalLight& p = l.locals[static_cast<std::size_t>(k)];
    const int i = count++;
    position[i] = p.position;
    colour[i] = p.colour;
    direction[i] = glm::length(p.direction) > 0.0f ? glm::normalize(p.direction) : glm::vec3(0, 0, 1);
    // The shader fades a light with 1 - (distance / range)^4, squared. For range 5, shape.x is
    // 0.04: at distance 5 the term is 1 - 625 * 0.0016 = 0, at 2.5 still about 0.94. The floor
    // keeps a range of zero from dividing by zero.
    const float range = std::max(p.range, 1e-3f);
    // With cosOuter 0.8 and cosInner 0.9 the slope is 10, so a point at cosine 0.85 gets half the
    // light. For a point light the cosine plus 2 is at least 1, and times 1e6 it clamps to 1 in
    // every direction.
    const bool spot = p.cosOuter > -1.0f;
    // The cone's edge as a ramp: (cos - outer) / (inner - outer); a point light's ramp is always full.
    shape[i] = {1.0f / (range * range), spot ? p.cosOuter : -2.0f,
                spot ? 1.0f / std::max(p.cosInner - p.cosOuter, 1e-3f) : 1e6f};
  }
  // A program with LOCALS 0 declares none of these arrays.
  if (count > 0) {
    glUniform3fv(sp.location("uLocalPosition"), count, &position[0].x);
    glUniform3fv(sp.location("uLocalColour"), count, &colour[0].x);
    glUniform3fv(sp.location("uLocalDirection"), count, &direction[0].x);
    glUniform3fv(sp.location("uLocalShape"), count, &shape[0].x);
  }
  sp.set("uShadowViewProjection", shadowViewProjection_);
}

// Opens the shadow pass: drawShadowCaster for each caster comes next, then endShadows, and only
// then the meshes that receive the shadow. The matrix is kept, because the lighting shader needs
// the same one to find a point in the map.
void Renderer::beginShadows(const glm::mat4& lightViewProjection) {
  flush();
  shadowViewProjection_ = lightViewProjection;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // Without depth writes neither the clear nor the casters would reach the map.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  shadowShader_.use();
}

// Relies on the program, framebuffer and depth state that beginShadows set up, and sets only the
// matrix.
void Renderer::drawShadowCaster(const GpuMesh& mesh, const glm::mat4& model) {
  if (mesh.empty()) return;
  shadowShader_.set("uModelViewProjection", shadowViewProjection_ * model);
  glBindVertexArray(mesh.vertexArray());
  glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  stats_.drawCalls += 1;
}

// From here until the next beginFrame, meshes may take a shadow. The version goes up because
// programs may still hold an older shadow matrix.
void Renderer::endShadows() {
  shadowsOn_ = true;
  ++lightingVersion_;
  // A shadow pass can run in the middle of filling the layer, so drawing returns to the buffer it
  // came from.
  if (drawingCache_) {
    glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
  } else {
    bindTarget();
  }
  // The pass had set the viewport to the size of the shadow map.
  glViewport(0, 0, frameSize_.x, frameSize_.y);
}

// Draws one mesh into the frame or, while the layer is being filled or updated, into the cache.
// `lights` has one bit for each local light that should reach the mesh; with the material it
// decides which shader variant runs.
void Renderer::drawMesh(const GpuMesh& mesh, const glm::mat4& model, const MeshMaterial& m, std::uint32_t lights) {
  if (mesh.empty()) return;
  flush();
  PixelRect reach = screenRect(projection_ * view_ * model, mesh.boundsMin(), mesh.boundsMax(), frameSize_);
  // Pixels outside the scissor cannot change, so they are left out of the damage and need no
  // repair later.
  if (scissored_) reach = reach.cut(scissor_);
  (drawingCache_ ? cacheDamage_ : damage_).add(reach);
  if (!drawingCache_) drawingIntoFrame();
  const bool blend = m.transparent || m.colour.a < 1.0f;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // A blended mesh is hidden by what lies in front but leaves no depth, so things behind it can
  // still be drawn later and it should itself come after the solid ones.
  glDepthMask(blend ? GL_FALSE : GL_TRUE);
  glDisable(GL_CULL_FACE);
  if (blend) {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // The local lights that reach the mesh, and where the shadow light is among them.
  lights &= (1u << lighting_.localCount) - 1u;
  // Unlit meshes then share one variant for each texture choice, whatever lights were asked for.
  if (!m.lit) lights = 0;
  const int count = std::popcount(lights);
  // The shader needs the shadow light's place among the packed lights, which is the number of
  // chosen bits below it: lights 1011 with shadowLight 3 gives 2. It stays -1 if that light is not
  // chosen or no shadow pass has run in this frame.
  int shadow = -1;
  if (shadowsOn_ && lighting_.shadowLight >= 0 && (lights & (1u << lighting_.shadowLight)) != 0)
    shadow = std::popcount(lights & ((1u << lighting_.shadowLight) - 1u));
  std::string error;
  const bool textured = m.texture != nullptr && m.texture->valid();
  MeshProgram* mp = meshProgram(m.lit ? (m.vertexLit ? 2 : 1) : 0, count, m.vertexLit ? -1 : shadow, textured, error);
  if (mp == nullptr) return;  // cannot happen once the plain programs built: same source, other counts
  const ShaderProgram& sp = mp->program;
  sp.use();
  // Meshes in a row with the same program and the same lights skip the upload.
  if (m.lit && (mp->lightingVersion != lightingVersion_ || mp->lights != lights)) uploadLighting(*mp, lights);
  sp.set("uModel", model);
  sp.set("uViewProjection", projection_ * view_);
  // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
  // stretching x by 2 halves the x of a normal. The shader normalises the result. The model matrix
  // must be invertible.
  sp.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
  sp.set("uUvScale", m.textureScale);
  sp.set("uUvOffset", m.textureOffset);
  sp.set("uColour", m.colour);
  if (m.lit) {
    // Smoothness 0 gives an exponent of 2, 0.5 gives 64 and 1 gives 2048.
    sp.set("uShininess", std::exp2(1.0f + 10.0f * std::clamp(m.smoothness, 0.0f, 1.0f)));  // Blinn-Phong exponent
    sp.set("uMetallic", std::clamp(m.metallic, 0.0f, 1.0f));
    sp.set("uEmission", std::max(m.emission, 0.0f));
    sp.set("uCameraPosition", cameraPosition_);
  }
  if (shadow >= 0 && m.lit && !m.vertexLit) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
  }
  bindTexture(m.texture);
  // The layer's depth came back through a picture: a step nearer covers its rounding.
  if (m.overCachedLayer) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Minus four of the smallest depth steps moves the mesh towards the viewer. The offset is
    // switched off after the draw, or every later mesh would be shifted too.
    glPolygonOffset(0.0f, -4.0f);
  }
  glBindVertexArray(mesh.vertexArray());
  glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  if (m.overCachedLayer) glDisable(GL_POLYGON_OFFSET_FILL);
  stats_.drawCalls += 1;
  stats_.triangles += mesh.indexCount() / 3;
}

void Renderer::drawParticles(std::span<const Particle> particles, const Texture* texture, BlendMode mode) {
  if (particles.empty()) return;
  flush();
  drawingIntoFrame();
  instances_.clear();
  // The box starts at the first particle, which exists because an empty span has returned above.
  glm::vec3 lo(particles.front().position), hi(lo);
  for (const auto& p : particles) {
    instances_.push_back({p.position.x, p.position.y, p.position.z, p.size, p.colour.r, p.colour.g,
                          p.colour.b, p.colour.a});
    // A camera-facing square reaches half its diagonal from its centre.
    const glm::vec3 reach(0.71f * p.size);
    lo = glm::min(lo, p.position - reach);
    hi = glm::max(hi, p.position + reach);
  }
  damage_.add(screenRect(projection_ * view_, lo, hi, frameSize_));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Particles are hidden by solid things but write no depth, so overlapping ones do not cut each
  // other's squares out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (mode == BlendMode::Additive) {
    // Additive light only brightens, so the order of particles does not matter; the last two
    // factors leave the frame's alpha as it is.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  particleShader_.use();
  particleShader_.set("uView", view_);
  particleShader_.set("uProjection", projection_);
  particleShader_.set("uTexture", 0);
  bindTexture(texture != nullptr ? texture : &sprites_[0]);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // New storage on each call fits any number of particles and spares the driver waiting for an
  // earlier draw that still reads the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(ParticleInstance)),
               instances_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats_.drawCalls += 1;
  stats_.particles += static_cast<int>(particles.size());
}

void Renderer::drawParticles(std::span<const Particle> particles, ParticleSprite sprite, BlendMode blend) {
  // The clamp keeps a value outside the enum from reading past the five sprites.
  drawParticles(particles, &sprites_[std::clamp(static_cast<int>(sprite), 0, 4)], blend);
}

// Turns a quad into four vertices in pixels and adds them to the batch. Nothing is drawn until the
// texture changes, the batch is full or something else calls flush.
void Renderer::drawQuad(const Quad2D& q) {
  // Only a size of exactly zero is skipped; a negative one still draws, mirrored.
  if (q.size.x == 0.0f || q.size.y == 0.0f || q.colour.a <= 0.0f) return;
  if (q.fill != FillMode::None && q.fillAmount <= 0.0f) return;
  const unsigned tex = q.texture != nullptr && q.texture->valid() ? q.texture->id() : white_.id();
  if (!batch_.empty() && (tex != batchTexture_ || batch_.size() >= kMaxBatchQuads * 4)) flush();
  batchTexture_ = tex;
  // One partly filled quad puts its whole batch on the program with fills; a full one needs no
  // test at all.
  if (q.fill != FillMode::None && q.fillAmount < 1.0f) batchFills_ = true;

  // The pivot is a fraction of the size: position (100, 100), size 40x20 and pivot (0.5, 0.5) turn
  // about (120, 110).
  const glm::vec2 pivot = q.position + q.pivot * q.size;
  const float c = std::cos(q.rotation);
  const float s = std::sin(q.rotation);
  const float mode = static_cast<float>(q.fill);
  const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
  const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& l : local) {
    const glm::vec2 d = q.position + l * q.size - pivot;
    // Rotation is in radians, anticlockwise with y upwards. In the example above, a quarter turn
    // takes the corner at offset (20, 10) to (-10, 20), so to (110, 130).
    const glm::vec2 p = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    const float u = l.x == 0 ? q.uvRect.x : q.uvRect.z;
    const float v = l.y == 0 ? q.uvRect.y : q.uvRect.w;
    batch_.push_back({p.x, p.y, u, v, l.x, l.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a, mode, amount});
  }
  // Held just outside the frame before the conversion to int, which is undefined for floats too
  // large to fit.
  lo = glm::clamp(lo, glm::vec2(-1.0f), glm::vec2(frameSize_) + 1.0f);
  hi = glm::clamp(hi, glm::vec2(-1.0f), glm::vec2(frameSize_) + 1.0f);
  // Rounded outwards with a pixel to spare on each side: 10.3 to 20.2 becomes 9 to 22. Too much
  // damage costs a little copying, too little would leave old pixels behind.
  damage_.add({static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
               static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1});
  stats_.quads += 1;
}

// Draws the waiting quads in the order they were added, in one call with one texture. An empty
// batch returns without touching any GL state.
void Renderer::flush() {
  if (batch_.empty()) return;
  drawingIntoFrame();
  // 2D quads ignore depth, so they cover whatever was drawn before them.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const ShaderProgram& shader = batchFills_ ? quadShader_ : plainQuadShader_;
  shader.use();
  shader.set("uFrameSize", glm::vec2(frameSize_));
  shader.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch_.size() * sizeof(QuadVertex)), batch_.data());
  // Six indices for every four vertices: 3 quads are 12 vertices and 18 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // Left on, because glClear and the next solid draw need depth writes.
  glDepthMask(GL_TRUE);
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(batch_.size() / 2);
  batch_.clear();
  batchFills_ = false;
}

// May be called again in the same frame, as readPixels does: the history entry and the resolve are
// each made once.
void Renderer::endFrame() {
  flush();
  drawingIntoFrame();  // a frame with nothing drawn is its clear colour
  recordFrame();
  if (!useTarget_ || resolved_) return;
  resolved_ = true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Averages the samples of each pixel into the window's buffer. Such a resolve allows no scaling,
  // so both rectangles are the same; depth is not needed there.
  glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, frameSize_.x, frameSize_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until the GPU has done all the work it was given, which suits timing and is too slow for
// every frame.
void Renderer::finish() {
  flush();
  glFinish();
}

// Returns the frame top row first. Call it before the buffers are swapped, since what the window's
// back buffer holds afterwards is not defined.
Image Renderer::readPixels(bool opaque) {
  endFrame();  // a multisampled frame is resolved into the window's buffer first
  Image img(frameSize_.x, frameSize_.y);
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(img.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  for (int y = 0; y < img.height; ++y) {  // GL's first row is the bottom one
    // For a height of 3, y = 0 takes row 2 and y = 2 takes row 0.
    const auto* src = raw.data() + row * static_cast<std::size_t>(img.height - 1 - y);
    std::copy(src, src + row, img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  // Otherwise the image keeps the alpha left by the clear colour and the blending.
  if (opaque) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  }
  return img;
}

}  // namespace desktop
