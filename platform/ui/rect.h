#pragma once
// An axis-aligned rectangle on the user interface: lower-left corner and size, y up.
#include "platform/ui/vec2.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  // Edges included, so that neighbouring rectangles both claim the shared edge.
  constexpr bool contains(const Vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
