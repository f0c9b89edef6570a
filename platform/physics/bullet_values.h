#pragma once
// The last check before a value reaches Bullet: whatever path a position, size or velocity came
// by (a script, a runaway force, a bad file that slipped through), Bullet gets a finite value
// within the world bound. Bullet's bounding trees break on values beyond it. Included only by the
// .cpp files of this folder.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/value_limits.h"
#include "platform/physics/box_ray.h"

namespace platform {

// The fastest a body may move, in metres per second: 200 m in one 0.02 s step.
inline constexpr float kMaxBodySpeed = 1.0e4f;

// Not a number becomes 0; anything else is held within ±`bound`.
inline float heldTo(float v, float bound) {
  return std::isnan(v) ? 0.0f : std::clamp(v, -bound, bound);
}
inline double heldTo(double v, float bound) {
  return std::isnan(v) ? 0.0
                       : std::clamp(v, -static_cast<double>(bound), static_cast<double>(bound));
}
inline Vec3 heldTo(const Vec3& v, float bound) {
  return {heldTo(v.x, bound), heldTo(v.y, bound), heldTo(v.z, bound)};
}

inline btVector3 bulletPosition(const Vec3& p) {
  const Vec3 held = heldTo(p, kWorldBound);
  return {held.x, held.y, held.z};
}

inline btVector3 bulletVelocity(const Vec3& v) {
  const Vec3 held = heldTo(v, kMaxBodySpeed);
  return {held.x, held.y, held.z};
}

inline btVector3 bulletVelocity(const btVector3& v) {
  return bulletVelocity(Vec3{v.x(), v.y(), v.z()});
}

// A rotation that is not a number turns into none.
inline btQuaternion bulletRotation(const Quat& r) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z) || !std::isfinite(r.w))
    return btQuaternion::getIdentity();
  return {r.x, r.y, r.z, r.w};
}

inline btTransform bulletTransform(const Vec3& p, const Quat& r) {
  return btTransform(bulletRotation(r), bulletPosition(p));
}

// A box larger than the world, beyond it or not a number is held within it, for the rays as for
// Bullet.
inline void holdWithinWorld(OrientedBox& box) {
  for (int i = 0; i < 3; ++i) {
    box.center[i] = heldTo(box.center[i], kWorldBound);
    box.half[i] = heldTo(std::fabs(box.half[i]), kWorldBound);
  }
}

}  // namespace platform
