#pragma once
// The exact ray test on one box collider. The box is kept in double precision with its axes
// snapped to exact 0 and ±1 where the rotation is a quarter turn, so a face that lies a whole
// distance ahead is met at exactly that distance.
#include "platform/core/math.h"

namespace platform {

struct OrientedBox {
  double center[3] = {0, 0, 0};
  double axis[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the box's x, y and z in world space
  double half[3] = {0.5, 0.5, 0.5};
  // Whether every axis of the box is a world axis, up to its sign (no rotation, or quarter
  // turns); then `axisOf[w]` is the box axis that lies along world axis w.
  bool aligned = true;
  int axisOf[3] = {0, 1, 2};

  // The collider's box: `size` and `localCenter` in the object's space, scaled by its world
  // scale, placed at the object's world position and rotation.
  static OrientedBox fromCollider(const Vec3& position, const Quat& rotation, const Vec3& scale,
                                  const Vec3& size, const Vec3& localCenter);
};

struct BoxRayResult {
  enum class Kind { Miss, Inside, Hit };
  Kind kind = Kind::Miss;
  double distance = 0;
  Vec3 normal;  // outward normal of the face that was hit
};

// `origin` and the unit `direction` in world space; hits up to `length` count, the face at
// exactly `length` included. An origin inside the box or on its surface reports Inside.
BoxRayResult intersectBox(const OrientedBox& box, const double origin[3], const double direction[3],
                          double length);

// The same test, with the same result to the last bit, for an aligned box and a ray along world
// axis `axis` (`direction` is then ±1 on that axis and 0 on the others): the rotations drop out.
BoxRayResult intersectAlignedBox(const OrientedBox& box, const double origin[3],
                                 const double direction[3], int axis, double length);

}  // namespace platform
