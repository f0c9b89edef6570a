#pragma once
// Column-major 4 x 4 matrices, as the draw list hands them to a device and shaders read them.
#include <array>

#include "platform/core/math.h"

namespace platform {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(const Vec3& p) const;

  // Translation, then rotation, then scale applied to a point: T * R * S.
  static Mat4 place(const Vec3& position, const Quat& rotation, const Vec3& scale);
  // World to eye space of a viewer at `eye` looking along `forward` with `up`; the eye looks down
  // its -z, +x is the viewer's right (the world is drawn as seen, not mirrored).
  static Mat4 view(const Vec3& eye, const Vec3& forward, const Vec3& up, const Vec3& right);
  static Mat4 perspective(float fovYDegrees, float aspect, float near, float far);
  static Mat4 orthographic(float halfWidth, float halfHeight, float near, float far);
};

}  // namespace platform
