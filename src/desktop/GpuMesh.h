#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace desktop {

struct MeshData;

// A mesh uploaded to the GPU (vertex array, vertex and index buffers).
// Needs the window's context current.
class GpuMesh {
public:
  GpuMesh() = default;  // nothing to draw
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Uploads a mesh; an invalid mesh gives an empty GpuMesh and, if error is
  // given, the reason. Missing normals are computed, missing UVs are zero.
  static GpuMesh upload(const MeshData& mesh, std::string* error = nullptr);

  bool empty() const { return indexCount_ == 0; }
  unsigned vertexArray() const { return vao_; }
  std::int32_t indexCount() const { return indexCount_; }
  // The box around its vertices, model space (where a frame's drawing of it can reach).
  glm::vec3 boundsMin() const { return min_; }
  glm::vec3 boundsMax() const { return max_; }

private:
  void release();

  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ebo_ = 0;
  std::int32_t indexCount_ = 0;
  glm::vec3 min_{0.0f}, max_{0.0f};
};

}  // namespace desktop
