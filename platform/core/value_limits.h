#pragma once
// The ranges every value from a file, the console or a save must lie in before the engine takes
// it (docs/engine.md, "Value limits"). Physics checks them once more before Bullet sees a value.
#include <cmath>

#include "platform/core/math.h"

namespace platform {

// Metres from the origin that any position, size or offset may reach on an axis. Courses span a
// few kilometres; single precision still places a box within a few centimetres out here, and
// the collision library's bounding trees stay sound.
inline constexpr float kWorldBound = 1.0e6f;
// An object's scale on each axis: its magnitude lies from kMinScale to kMaxScale (the sign may
// mirror the object).
inline constexpr float kMinScale = 1.0e-3f;
inline constexpr float kMaxScale = 1.0e3f;

inline bool withinWorld(float v) {
  return std::isfinite(v) && std::fabs(v) <= kWorldBound;
}
inline bool withinWorld(const Vec3& v) {
  return withinWorld(v.x) && withinWorld(v.y) && withinWorld(v.z);
}
inline bool isScale(float v) {
  return std::isfinite(v) && std::fabs(v) >= kMinScale && std::fabs(v) <= kMaxScale;
}
inline bool isScale(const Vec3& v) {
  return isScale(v.x) && isScale(v.y) && isScale(v.z);
}

}  // namespace platform
