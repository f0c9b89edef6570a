#include "platform/rendering/view_volume.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A point is inside the clip volume when -w <= x, y, z <= w; each of those six sides, written
// with the matrix's rows, is a plane in world space.
ViewVolume::ViewVolume(const Mat4& viewProj) {
  const auto row = [&](int r) {
    return std::array<float, 4>{viewProj.at(r, 0), viewProj.at(r, 1), viewProj.at(r, 2),
                                viewProj.at(r, 3)};
  };
  const std::array<float, 4> w = row(3);
  size_t next = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const std::array<float, 4> a = row(axis);
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
      const float length = n.length();
      const float scale = length > 0 ? 1.0f / length : 0.0f;
      planes_[next++] = {n * scale, (w[3] + sign * a[3]) * scale};
    }
  }
}

bool ViewVolume::overlaps(const Vec3& center, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const Plane& p) { return dot(p.normal, center) + p.offset >= -radius; });
}

Bounds unitMeshBounds(const Mat4& model) {
  const Vec3 axis[3] = {{model.at(0, 0), model.at(1, 0), model.at(2, 0)},
                        {model.at(0, 1), model.at(1, 1), model.at(2, 1)},
                        {model.at(0, 2), model.at(1, 2), model.at(2, 2)}};
  // The farthest corner of the placed cube; with a sheared placement it need not be the one the
  // axes' lengths alone would give.
  float farthest = 0;
  for (float b : {1.0f, -1.0f})
    for (float c : {1.0f, -1.0f})
      farthest = std::max(farthest, (axis[0] + axis[1] * b + axis[2] * c).lengthSquared());
  return {{model.at(0, 3), model.at(1, 3), model.at(2, 3)}, 0.5f * std::sqrt(farthest)};
}

}  // namespace platform
