/*
 * Converts between angles in degrees and quaternions, with euler() and toEuler() agreeing on the
 * axis order.
 */
#include "platform/core/math.h"

#include <numbers>

namespace platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::axisAngle(const Vec3& axis, float degrees) {
  Vec3 a = axis.normalized();
  // A quaternion holds half the angle: 90 degrees about up gives w and y of about 0.7071.
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {std::cos(half), a.x * s, a.y * s, a.z * s};
}

Quat Quat::euler(const Vec3& degrees) {
  return axisAngle(Vec3::up(), degrees.y) * axisAngle(Vec3::right(), degrees.x) *
         axisAngle(Vec3::forward(), degrees.z);
}

Vec3 Quat::toEuler() const {
  // Inverse of euler(): yaw (y), pitch (x), roll (z).
  float sinPitch = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinPitch = sinPitch > 1 ? 1 : (sinPitch < -1 ? -1 : sinPitch);
  float pitch = std::asin(sinPitch);
  float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  return {pitch / kDegToRad, yaw / kDegToRad, roll / kDegToRad};
}

}  // namespace platform
