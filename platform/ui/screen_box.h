#pragma once
// Where an interface element lands on the screen: pixels or fractions of the screen, origin at
// the top left, y down (as windows, pictures and pointer positions count).
#include <optional>

#include "platform/ui/rect.h"
#include "platform/ui/vec2.h"

namespace platform {

class Canvas;
class RectTransform;
class SceneObject;

struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // top left and bottom right corners

  constexpr float width() const { return x1 - x0; }
  constexpr float height() const { return y1 - y0; }
  constexpr Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  // Edges included, as Rect::contains.
  constexpr bool contains(const Vec2& p) const {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
  constexpr bool operator==(const ScreenBox&) const = default;
};

// A canvas rectangle (canvas units, y up) on a screen of `screenPixels`, scaled by `canvas`.
ScreenBox toScreen(const Rect& canvasRect, const Canvas& canvas, const Vec2& screenPixels);

// The canvas an element is laid out on: the nearest ancestor, or itself, carrying one.
const Canvas* canvasOf(const SceneObject& object);

// The element's drawn rectangle in pixels; none when it is not under a canvas.
std::optional<ScreenBox> pixelBox(const RectTransform& element, const Vec2& screenPixels);
// The same as fractions of the screen (0..1 across and down).
std::optional<ScreenBox> screenFractions(const RectTransform& element, const Vec2& screenPixels);

}  // namespace platform
