/*
 * Builds and combines the matrices that place shapes and project them. Vectors are columns, so in
 * a product the right-hand matrix applies first, as in projection * view.
 */
#include "platform/rendering/mat4.h"

#include <cmath>

namespace platform {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

// Leaves out the bottom row and any division by w, so it suits placements and views, not
// perspective.
Vec3 Mat4::transformPoint(const Vec3& p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Mat4::place(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Each column is where a unit axis ends up: with no rotation and scale 2, the first is (2, 0,
  // 0).
  const Vec3 axes[3] = {rotation.rotate(Vec3::right()) * scale.x,
                        rotation.rotate(Vec3::up()) * scale.y,
                        rotation.rotate(Vec3::forward()) * scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 Mat4::view(const Vec3& eye, const Vec3& forward, const Vec3& up, const Vec3& right) {
  Mat4 r;
  const Vec3 rows[3] = {right, up, -forward};
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = rows[row].x;
    r.at(row, 1) = rows[row].y;
    r.at(row, 2) = rows[row].z;
    // Minus the eye's dot product with each axis, which brings the eye itself to the origin. The
    // axes must be unit length and square to each other.
    r.at(row, 3) = -(rows[row].x * eye.x + rows[row].y * eye.y + rows[row].z * eye.z);
  }
  return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
  Mat4 r;
  // Clears the identity's last 1, so that w becomes -z alone and the division shrinks distant
  // things.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (far + near) / (near - far);
  r.at(2, 3) = 2 * far * near / (near - far);
  r.at(3, 2) = -1;
  return r;
}

Mat4 Mat4::orthographic(float halfWidth, float halfHeight, float near, float far) {
  Mat4 r;
  r.at(0, 0) = 1 / halfWidth;
  r.at(1, 1) = 1 / halfHeight;
  // Depth runs from -1 at near to 1 at far: with 0 and 240, a point at z = -120 gives 0. The
  // identity's bottom row stays, so w is 1.
  r.at(2, 2) = -2 / (far - near);
  r.at(2, 3) = -(far + near) / (far - near);
  return r;
}

}  // namespace platform
