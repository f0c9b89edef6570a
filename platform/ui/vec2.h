#pragma once
// A point or size on the user interface, in canvas units.
#include "platform/core/field_codec.h"

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

// Component-wise product (a size scaled by anchors or a pivot).
constexpr Vec2 scaled(const Vec2& a, const Vec2& b) {
  return {a.x * b.x, a.y * b.y};
}

template <>
struct FieldCodec<Vec2> {
  static void read(Vec2& v, const Json& j, LoadContext& ctx) {
    readFloats(&v.x, 2, j, ctx, "[x, y]");
  }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

}  // namespace platform
