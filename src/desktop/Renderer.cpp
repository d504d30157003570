#include "desktop/Renderer.h"

#include "desktop/GpuMesh.h"

#include "desktop/Gl.h"
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace desktop {

namespace {

constexpr std::size_t kMaxBatchQuads = 4096;

const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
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
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vWorld = world.xyz;
  vUv = aUv * uUvScale + uUvOffset;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uCameraPosition;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 oColour;
void main() {
  vec4 base = uColour * texture(uTexture, vUv);
  vec3 light = vec3(1.0);
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    // Double-sided: light the side we see. Decided by geometry, not winding,
    // so left- and right-handed scenes light alike.
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    light = uAmbient + uLightColour * max(dot(n, -uLightDirection), 0.0);
  }
  oColour = vec4(base.rgb * light, base.a);
}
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

const char* kParticleFragment = R"(in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUv); }
)";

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

const char* kQuadFragment = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColour;
flat in vec2 vFill;
uniform sampler2D uTexture;
out vec4 oColour;
const float TAU = 6.28318530718;
void main() {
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
  oColour = vColour * texture(uTexture, vUv);
}
)";

Texture makeDot() {
  constexpr int n = 32;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      const auto i = static_cast<std::size_t>((y * n + x) * 4);
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<std::uint8_t>(std::lround(std::sqrt(a) * 255.0f));
    }
  }
  return Texture::fromRgba(n, n, px.data(), {false, true, false});
}

void attribute(GLuint index, GLint count, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->meshShader_ = ShaderProgram::build(kMeshVertex, kMeshFragment, error);
  if (!r->meshShader_.valid()) return nullptr;
  r->particleShader_ = ShaderProgram::build(kParticleVertex, kParticleFragment, error);
  if (!r->particleShader_.valid()) return nullptr;
  r->quadShader_ = ShaderProgram::build(kQuadVertex, kQuadFragment, error);
  if (!r->quadShader_.valid()) return nullptr;

  const std::uint8_t white[4] = {255, 255, 255, 255};
  r->white_ = Texture::fromRgba(1, 1, white);
  r->dot_ = makeDot();

  // 2D batch: a dynamic vertex buffer and a fixed index buffer of quads.
  glGenVertexArrays(1, &r->quadVao_);
  glBindVertexArray(r->quadVao_);
  glGenBuffers(1, &r->quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxBatchQuads * 4 * sizeof(QuadVertex)), nullptr,
               GL_DYNAMIC_DRAW);
  std::vector<std::uint32_t> indices;
  indices.reserve(kMaxBatchQuads * 6);
  for (std::uint32_t q = 0; q < kMaxBatchQuads; ++q) {
    const std::uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glGenBuffers(1, &r->quadEbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->quadEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto qs = static_cast<GLsizei>(sizeof(QuadVertex));
  attribute(0, 2, qs, offsetof(QuadVertex, x));
  attribute(1, 2, qs, offsetof(QuadVertex, u));
  attribute(2, 2, qs, offsetof(QuadVertex, lx));
  attribute(3, 4, qs, offsetof(QuadVertex, r));
  attribute(4, 2, qs, offsetof(QuadVertex, fillMode));

  // Particles: one corner strip, instanced per particle.
  glGenVertexArrays(1, &r->particleVao_);
  glBindVertexArray(r->particleVao_);
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &r->cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  attribute(0, 2, 2 * sizeof(float), 0);
  glGenBuffers(1, &r->instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->instanceVbo_);
  const auto ps = static_cast<GLsizei>(sizeof(ParticleInstance));
  attribute(1, 4, ps, offsetof(ParticleInstance, x));
  attribute(2, 4, ps, offsetof(ParticleInstance, r));
  glVertexAttribDivisor(1, 1);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  r->batch_.reserve(kMaxBatchQuads * 4);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL reported error " + std::to_string(e) + " while setting up the renderer.";
    return nullptr;
  }
  return r;
}

Renderer::~Renderer() {
  const GLuint buffers[4] = {quadVbo_, quadEbo_, cornerVbo_, instanceVbo_};
  glDeleteBuffers(4, buffers);
  const GLuint arrays[2] = {quadVao_, particleVao_};
  glDeleteVertexArrays(2, arrays);
}

void Renderer::bindTexture(const Texture* texture) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture != nullptr && texture->valid() ? texture->id() : white_.id());
}

void Renderer::beginFrame(glm::ivec2 frameSize, glm::vec4 clear) {
  batch_.clear();
  stats_ = {};
  frameSize_ = glm::max(frameSize, glm::ivec2(1));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::setCamera(const glm::mat4& view, const glm::mat4& projection) {
  flush();
  view_ = view;
  projection_ = projection;
  cameraPosition_ = glm::vec3(glm::inverse(view)[3]);
}

void Renderer::setLighting(const Lighting& lighting) { lighting_ = lighting; }

void Renderer::drawMesh(const GpuMesh& mesh, const glm::mat4& model, const MeshMaterial& m) {
  if (mesh.empty()) return;
  flush();
  const bool blend = m.transparent || m.colour.a < 1.0f;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(blend ? GL_FALSE : GL_TRUE);
  glDisable(GL_CULL_FACE);
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  const glm::vec3 dir = glm::length(lighting_.direction) > 0.0f ? glm::normalize(lighting_.direction)
                                                                : glm::vec3(0.0f, -1.0f, 0.0f);
  meshShader_.use();
  meshShader_.set("uModel", model);
  meshShader_.set("uViewProjection", projection_ * view_);
  meshShader_.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
  meshShader_.set("uUvScale", m.textureScale);
  meshShader_.set("uUvOffset", m.textureOffset);
  meshShader_.set("uColour", m.colour);
  meshShader_.set("uLit", m.lit ? 1 : 0);
  meshShader_.set("uLightDirection", dir);
  meshShader_.set("uLightColour", lighting_.colour * lighting_.intensity);
  meshShader_.set("uAmbient", lighting_.ambient);
  meshShader_.set("uCameraPosition", cameraPosition_);
  meshShader_.set("uTexture", 0);
  bindTexture(m.texture);
  glBindVertexArray(mesh.vertexArray());
  glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  stats_.drawCalls += 1;
  stats_.triangles += mesh.indexCount() / 3;
}

void Renderer::drawParticles(std::span<const Particle> particles, const Texture* texture, BlendMode mode) {
  if (particles.empty()) return;
  flush();
  instances_.clear();
  for (const auto& p : particles) {
    instances_.push_back({p.position.x, p.position.y, p.position.z, p.size, p.colour.r, p.colour.g,
                          p.colour.b, p.colour.a});
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (mode == BlendMode::Additive) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  particleShader_.use();
  particleShader_.set("uView", view_);
  particleShader_.set("uProjection", projection_);
  particleShader_.set("uTexture", 0);
  bindTexture(texture != nullptr ? texture : &dot_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(ParticleInstance)),
               instances_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats_.drawCalls += 1;
  stats_.particles += static_cast<int>(particles.size());
}

void Renderer::drawQuad(const Quad2D& q) {
  if (q.size.x == 0.0f || q.size.y == 0.0f || q.colour.a <= 0.0f) return;
  if (q.fill != FillMode::None && q.fillAmount <= 0.0f) return;
  const unsigned tex = q.texture != nullptr && q.texture->valid() ? q.texture->id() : white_.id();
  if (!batch_.empty() && (tex != batchTexture_ || batch_.size() >= kMaxBatchQuads * 4)) flush();
  batchTexture_ = tex;

  const glm::vec2 pivot = q.position + q.pivot * q.size;
  const float c = std::cos(q.rotation);
  const float s = std::sin(q.rotation);
  const float mode = static_cast<float>(q.fill);
  const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
  const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& l : local) {
    const glm::vec2 d = q.position + l * q.size - pivot;
    const glm::vec2 p = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    const float u = l.x == 0 ? q.uvRect.x : q.uvRect.z;
    const float v = l.y == 0 ? q.uvRect.y : q.uvRect.w;
    batch_.push_back({p.x, p.y, u, v, l.x, l.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a, mode, amount});
  }
  stats_.quads += 1;
}

void Renderer::flush() {
  if (batch_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  quadShader_.use();
  quadShader_.set("uFrameSize", glm::vec2(frameSize_));
  quadShader_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch_.size() * sizeof(QuadVertex)), batch_.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats_.drawCalls += 1;
  stats_.triangles += static_cast<int>(batch_.size() / 2);
  batch_.clear();
}

void Renderer::endFrame() { flush(); }

void Renderer::finish() {
  flush();
  glFinish();
}

Image Renderer::readPixels(bool opaque) {
  flush();
  Image img(frameSize_.x, frameSize_.y);
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(img.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  for (int y = 0; y < img.height; ++y) {  // GL's first row is the bottom one
    const auto* src = raw.data() + row * static_cast<std::size_t>(img.height - 1 - y);
    std::copy(src, src + row, img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  if (opaque) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  }
  return img;
}

}  // namespace desktop
