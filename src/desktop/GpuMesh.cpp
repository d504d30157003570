/*
 * Turns a mesh in memory into GL buffers and owns their names until destruction or a move.
 * upload() checks the mesh, fills in missing normals and UVs, interleaves the vertices, and
 * records the layout in a vertex array, so that drawing needs only that array and the index count.
 * Deleting also needs the context current.
 */
#include "desktop/GpuMesh.h"

#include "desktop/MeshData.h"

#include "desktop/Gl.h"
#include <glm/common.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// Eight floats, 32 bytes: position at 0, normal at 12, uv at 24. Attributes 0, 1 and 2 in upload()
// follow this layout.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace

GpuMesh::~GpuMesh() { release(); }

// Zeroing the source's names leaves each buffer with one owner; the source keeps its bounds but
// counts as empty.
GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0u)), vbo_(std::exchange(o.vbo_, 0u)),
      ebo_(std::exchange(o.ebo_, 0u)), indexCount_(std::exchange(o.indexCount_, 0)), min_(o.min_), max_(o.max_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    // Frees the old buffers before their names are overwritten; the self test stops a mesh from
    // deleting what it is about to take.
    release();
    vao_ = std::exchange(o.vao_, 0u);
    vbo_ = std::exchange(o.vbo_, 0u);
    ebo_ = std::exchange(o.ebo_, 0u);
    indexCount_ = std::exchange(o.indexCount_, 0);
    min_ = o.min_;
    max_ = o.max_;
  }
  return *this;
}

void GpuMesh::release() {
  if (ebo_ != 0) glDeleteBuffers(1, &ebo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  // Cleared names make a second release harmless.
  vao_ = vbo_ = ebo_ = 0;
  indexCount_ = 0;
}

GpuMesh GpuMesh::upload(const MeshData& mesh, std::string* error) {
  GpuMesh g;
  const std::string problem = mesh.validate();
  if (!problem.empty() || mesh.indices.empty()) {
    if (error != nullptr) *error = problem.empty() ? "the mesh has no triangles" : problem;
    return g;
  }
  // Declared out here because src may point to it until the end of the function.
  MeshData withNormals;
  const MeshData* src = &mesh;
  if (mesh.normals.empty()) {
    withNormals = mesh;
    withNormals.computeNormals();
    src = &withNormals;
  }
  std::vector<Vertex> vertices(src->positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& p = src->positions[i];
    const auto& n = src->normals[i];
    const glm::vec2 uv = src->uvs.empty() ? glm::vec2(0.0f) : src->uvs[i];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
  }

  glGenVertexArrays(1, &g.vao_);
  // Bound before the index buffer, since the vertex array records that binding along with the
  // attributes.
  glBindVertexArray(g.vao_);
  glGenBuffers(1, &g.vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ebo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Unbound so that a later index buffer binding cannot change this mesh.
  glBindVertexArray(0);
  g.indexCount_ = static_cast<std::int32_t>(mesh.indices.size());
  // Seeded from a real vertex, not zero: a mesh spanning x 3 to 5 gets 3 to 5, not 0 to 5.
  g.min_ = g.max_ = src->positions.front();
  for (const glm::vec3& p : src->positions) {
    g.min_ = glm::min(g.min_, p);
    g.max_ = glm::max(g.max_, p);
  }
  return g;
}

}  // namespace desktop
