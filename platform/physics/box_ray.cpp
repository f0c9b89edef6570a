#include "platform/physics/box_ray.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace platform {

namespace {

// Rotation entries this close to 0 or ±1 are exact quarter turns stored in single precision.
constexpr double kSnap = 1e-6;

double snapped(double v) {
  for (double exact : {-1.0, 0.0, 1.0})
    if (std::fabs(v - exact) < kSnap) return exact;
  return v;
}

// The box's half sizes and centre, its axes given.
void placeOnAxes(OrientedBox& box, const Vec3& position, const Vec3& scale, const Vec3& size,
                 const Vec3& localCenter) {
  const double sc[3] = {scale.x, scale.y, scale.z};
  const double sz[3] = {size.x, size.y, size.z};
  const double lc[3] = {localCenter.x, localCenter.y, localCenter.z};
  const double p[3] = {position.x, position.y, position.z};
  for (int r = 0; r < 3; ++r) box.center[r] = p[r];
  for (int a = 0; a < 3; ++a) {
    box.half[a] = std::fabs(sz[a] * sc[a]) * 0.5;
    const double offset = lc[a] * sc[a];
    for (int r = 0; r < 3; ++r) box.center[r] += box.axis[a][r] * offset;
  }
}

}  // namespace

OrientedBox OrientedBox::fromCollider(const Vec3& position, const Quat& rotation, const Vec3& scale,
                                      const Vec3& size, const Vec3& localCenter) {
  OrientedBox box;
  const double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
  // No rotation (a runner's body, most of a course): the default axes, which are what the
  // matrix below comes to, snapped, and aligned.
  if (x == 0 && y == 0 && z == 0 && w != 0 && std::isfinite(w)) {
    placeOnAxes(box, position, scale, size, localCenter);
    return box;
  }
  const double n = w * w + x * x + y * y + z * z;
  const double s = n > 0 ? 2.0 / n : 0.0;
  // Columns of the rotation matrix: the images of the local x, y and z axes.
  const double m[3][3] = {{1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y)},
                          {s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x)},
                          {s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y)}};
  for (int a = 0; a < 3; ++a)
    for (int r = 0; r < 3; ++r) box.axis[a][r] = snapped(m[r][a]);
  // Aligned when every entry is exactly 0 or ±1, each box axis on one world axis and each world
  // axis under one box axis.
  int worldAxes = 0;
  box.aligned = true;
  for (int a = 0; a < 3; ++a) {
    int units = 0;
    for (int r = 0; r < 3; ++r) {
      const double v = std::fabs(box.axis[a][r]);
      if (v == 1) {
        box.axisOf[r] = a;
        worldAxes |= 1 << r;
        ++units;
      } else if (v != 0) {
        box.aligned = false;
      }
    }
    if (units != 1) box.aligned = false;
  }
  if (worldAxes != 7) box.aligned = false;
  placeOnAxes(box, position, scale, size, localCenter);
  return box;
}

BoxRayResult intersectBox(const OrientedBox& box, const double origin[3], const double direction[3],
                          double length) {
  BoxRayResult result;
  double enter = -INFINITY, exit = INFINITY;
  int enterAxis = -1;
  double enterSign = 0;
  bool inside = true;
  const double rel[3] = {origin[0] - box.center[0], origin[1] - box.center[1],
                         origin[2] - box.center[2]};
  for (int a = 0; a < 3; ++a) {
    const double* ax = box.axis[a];
    const double o = rel[0] * ax[0] + rel[1] * ax[1] + rel[2] * ax[2];
    const double d = direction[0] * ax[0] + direction[1] * ax[1] + direction[2] * ax[2];
    const double h = box.half[a];
    if (std::fabs(o) > h) inside = false;
    if (d == 0) {
      if (std::fabs(o) > h) return result;  // parallel to this slab and outside it
      continue;
    }
    double near = (-h - o) / d, far = (h - o) / d;
    double sign = -1;  // the face met first: the -h face when moving along +axis
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > enter) {
      enter = near;
      enterAxis = a;
      enterSign = sign;
    }
    if (far < exit) exit = far;
    if (enter > exit) return result;
  }
  if (inside) {
    result.kind = BoxRayResult::Kind::Inside;
    return result;
  }
  if (enterAxis < 0 || enter < 0 || enter > length) return result;
  result.kind = BoxRayResult::Kind::Hit;
  result.distance = enter;
  const double* ax = box.axis[enterAxis];
  result.normal = {static_cast<float>(ax[0] * enterSign), static_cast<float>(ax[1] * enterSign),
                   static_cast<float>(ax[2] * enterSign)};
  return result;
}

BoxRayResult intersectAlignedBox(const OrientedBox& box, const double origin[3],
                                 const double direction[3], int axis, double length) {
  // intersectBox's arithmetic with the dot products worked out: with unit axes and a unit ray the
  // products by 0 and ±1 are exact, so every value below is the one it computes.
  BoxRayResult result;
  bool inside = true;
  double enter = 0, exit = 0, enterSign = 0;
  for (int w = 0; w < 3; ++w) {
    const int a = box.axisOf[w];
    const double* ax = box.axis[a];
    const double o = (origin[w] - box.center[w]) * ax[w];
    const double h = box.half[a];
    if (std::fabs(o) > h) inside = false;
    if (w != axis) {
      if (std::fabs(o) > h) return result;  // parallel to this slab and outside it
      continue;
    }
    const double d = direction[w] * ax[w];
    double near = (-h - o) / d, far = (h - o) / d;
    double sign = -1;
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    enter = near;
    exit = far;
    enterSign = sign;
  }
  (void)exit;
  if (inside) {
    result.kind = BoxRayResult::Kind::Inside;
    return result;
  }
  if (enter < 0 || enter > length) return result;
  result.kind = BoxRayResult::Kind::Hit;
  result.distance = enter;
  const double* ax = box.axis[box.axisOf[axis]];
  result.normal = {static_cast<float>(ax[0] * enterSign), static_cast<float>(ax[1] * enterSign),
                   static_cast<float>(ax[2] * enterSign)};
  return result;
}

}  // namespace platform
