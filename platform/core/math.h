/*
 * Small value types for positions, colours and rotations, with their arithmetic mostly inline.
 * Vec3 supplies the products that Quat::rotate() is built from, and rotations combine by
 * multiplying quaternions. Nothing here renormalizes a quaternion, so callers that multiply many
 * together carry the accumulated rounding.
 */
#pragma once
// Vectors, colours and rotations in single precision, as the game's rules are written.
#include <cmath>

namespace platform {

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Compares components exactly, with no tolerance, so results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    // A zero vector has no direction and comes back as zero, which avoids dividing by zero.
    return l > 0 ? *this / l : Vec3{};
  }

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator*(float s, const Vec3& v) {
  return v * s;
}
constexpr float dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments sets the sign: cross(right, up) is forward, and cross(up, right) is
// its opposite.
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scaled(const Vec3& a, const Vec3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(const Vec3& a, const Vec3& b) {
  return (a - b).length();
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Red, green, blue, alpha on the scale 0 to 1 (values above 1 are kept as given).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
};

// Unit quaternion; identity faces world forward (0,0,1) with world up (0,1,0).
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  constexpr bool operator==(const Quat&) const = default;
  // The right-hand rotation applies first: (a * b).rotate(v) equals a.rotate(b.rotate(v)) for unit
  // quaternions.
  constexpr Quat operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
  }
  // Undoes the rotation, provided the quaternion has unit length.
  constexpr Quat conjugate() const { return {w, -x, -y, -z}; }
  // Gives the same result as q * v * conjugate for a unit quaternion, using two cross products.
  // Turning forward by 90 degrees about up, w and y are 0.7071, so t is (1.4142, 0, 0); v + t * w
  // is (1, 0, 1), the last term adds (0, 0, -1), and the result is (1, 0, 0), which is right.
  constexpr Vec3 rotate(const Vec3& v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  static Quat axisAngle(const Vec3& axis, float degrees);
  // Rotation by z, then x, then y degrees (the usual order of game editors).
  static Quat euler(const Vec3& degrees);
  Vec3 toEuler() const;
};

}  // namespace platform
