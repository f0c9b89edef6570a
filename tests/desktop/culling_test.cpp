// What the renderer leaves out before drawing: shapes outside a camera's view, and the back
// faces of closed meshes. Leaving out too much is the fault to catch: a shape at the edge of
// the picture, or the near side of a limb, missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backends/desktop/meshes.h"
#include "platform/backends/desktop/view_volume.h"

namespace {

using platform::Quat;
using platform::Vec3;
using platform::VisualMesh;
using platform::desktop::Mat4;
using platform::desktop::MeshDetail;
using platform::desktop::ViewVolume;

// A portrait camera at the origin looking along +z, as the race camera looks down the course.
Mat4 raceCamera() {
  return Mat4::perspective(60, 9.0f / 16.0f, 0.1f, 900) *
         Mat4::view({0, 0, 0}, Vec3::forward(), Vec3::up(), Vec3::right());
}

TEST(ViewVolume, KeepsWhatReachesIntoThePictureAndDropsTheRest) {
  // At 10 m ahead the picture's left and right edges are 3.25 m to the side.
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the camera", {0, 0, -10}, 0.5f, false},
      {"behind, but large enough to reach in front", {0, 0, -1}, 2, true},
      {"centre beyond the left edge, its side inside", {-4.5f, 0, 10}, 2, true},
      {"wholly beyond the left edge", {-5, 0, 10}, 1, false},
      {"wholly beyond the right edge", {5, 0, 10}, 1, false},
      {"wholly above the top", {0, 9, 10}, 1, false},
      {"beyond the far plane", {0, 0, 1000}, 50, false},
      {"around the camera", {0, 0, 0}, 0.5f, true},
  };
  const ViewVolume view(raceCamera());
  for (const Case& c : cases) EXPECT_EQ(view.overlaps(c.center, c.radius), c.seen) << c.what;
}

TEST(ViewVolume, AnOrthographicBoxKeepsOnlyWhatIsInsideIt) {
  // The sun's shadow camera: a box 36 x 36 m across about its axis, 240 m deep.
  const Mat4 sun = Mat4::orthographic(18, 18, 0, 240) *
                   Mat4::view({0, 100, 0}, Vec3::down(), Vec3::forward(), Vec3::right());
  const ViewVolume box(sun);
  EXPECT_TRUE(box.overlaps({17, 0, 17}, 0.5f));
  EXPECT_TRUE(box.overlaps({19, 0, 0}, 1.5f));  // its edge reaches into the box
  EXPECT_FALSE(box.overlaps({20, 0, 0}, 1.5f));
  EXPECT_FALSE(box.overlaps({0, 0, -20}, 1.5f));
  EXPECT_FALSE(box.overlaps({0, -150, 0}, 1.5f));  // below the box's floor
}

TEST(UnitMeshBounds, EnclosesEveryCornerOfAPlacedShapeEvenWhenSheared) {
  // A stretched parent turned about y, with a child turned about z: the child's box is sheared.
  const Mat4 placements[] = {
      Mat4::place({3, 1, -2}, Quat::euler({0, 30, 0}), {2, 4, 4}),
      Mat4::place({0, 5, 0}, Quat::euler({0, 40, 0}), {3, 0.5f, 1}) *
          Mat4::place({0.5f, 0, 0}, Quat::euler({0, 0, 55}), {0.2f, 1.5f, 0.2f}),
  };
  for (const Mat4& model : placements) {
    const platform::desktop::Bounds b = platform::desktop::unitMeshBounds(model);
    float farthest = 0;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const float d = distance(model.transformPoint({x, y, z}), b.center);
          EXPECT_LE(d, b.radius * 1.0001f);
          farthest = std::max(farthest, d);
        }
    EXPECT_NEAR(b.radius, farthest, 1e-4f) << "the sphere is looser than the shape";
  }
}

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
