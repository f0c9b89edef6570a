// What the OpenGL renderer leaves out as it draws: the back faces of closed meshes. Leaving out
// too much is the fault to catch: the near side of a limb missing.
#include <gtest/gtest.h>

#include "platform/backends/desktop/meshes.h"

namespace {

using platform::MeshDetail;
using platform::Vec3;
using platform::VisualMesh;

// Back faces are skipped, so every triangle must face away from the shape's middle, the way its
// corners' normals point; a triangle wound the other way would vanish from the picture.
TEST(PrimitiveMeshes, EveryTriangleOfAClosedShapeFacesOutwards) {
  for (VisualMesh mesh :
       {VisualMesh::Box, VisualMesh::Cylinder, VisualMesh::Capsule, VisualMesh::Sphere}) {
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      ASSERT_TRUE(platform::desktop::isClosed(mesh));
      const platform::desktop::Mesh m = platform::desktop::buildMesh(mesh, detail);
      ASSERT_FALSE(m.indices.empty());
      int inward = 0, faces = 0;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto at = [&](size_t k) {
          const float* p = m.vertices[m.indices[i + k]].position;
          return Vec3{p[0], p[1], p[2]};
        };
        const Vec3 a = at(0), b = at(1), c = at(2);
        const Vec3 face = cross(b - a, c - a);
        if (face.lengthSquared() < 1e-12f) continue;  // the points of a pole
        const float* n = m.vertices[m.indices[i]].normal;
        ++faces;
        if (dot(face, (a + b + c) / 3) <= 0 || dot(face, Vec3{n[0], n[1], n[2]}) <= 0) ++inward;
      }
      EXPECT_GT(faces, 0);
      EXPECT_EQ(inward, 0) << platform::Visual::meshName(mesh)
                           << (detail == MeshDetail::Full ? " (full)" : " (coarse)");
    }
  }
}

}  // namespace
