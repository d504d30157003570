/*
 * Checks the built-in cube and quad, the messages validate() gives for damaged meshes, and the
 * direction of computed normals. An empty message means the mesh is valid.
 */
#include "desktop/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using desktop::MeshData;

TEST(MeshData, CubeAndQuadAreValid) {
  const MeshData cube = MeshData::cube(2.0f);
  EXPECT_EQ(cube.validate(), "");
  EXPECT_EQ(cube.positions.size(), 24u);
  EXPECT_EQ(cube.indices.size(), 36u);
  // An edge of 2 puts every corner 1 from the centre on each axis. The 24 vertices are four for
  // each of six faces.
  for (const auto& p : cube.positions) EXPECT_FLOAT_EQ(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 1.0f);
  EXPECT_EQ(MeshData::quad().validate(), "");
}

TEST(MeshData, BrokenMeshesSayWhatIsWrong) {
  MeshData m = MeshData::quad();
  // Only the value changes, not the number of indices, so the range check is what has to object.
  m.indices[4] = 9;
  EXPECT_NE(m.validate().find("past the last vertex"), std::string::npos) << m.validate();

  m = MeshData::quad();
  m.indices.pop_back();
  EXPECT_NE(m.validate().find("multiple of 3"), std::string::npos);

  m = MeshData::quad();
  m.uvs.pop_back();
  EXPECT_NE(m.validate().find("UVs"), std::string::npos);

  m = MeshData::quad();
  m.positions[0].x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(m.validate().find("finite"), std::string::npos);

  EXPECT_NE(MeshData{}.validate(), "");
}

TEST(MeshData, ComputedNormalsFaceOutOfCounterClockwiseTriangles) {
  MeshData m = MeshData::quad();
  m.normals.clear();
  m.computeNormals();
  for (const auto& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 0, 1));
}
