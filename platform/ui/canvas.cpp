/*
 * Derives one uniform scale from a screen size in pixels, then divides the screen by it to get the
 * canvas size.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Canvas)

void Canvas::describe(Describe<Canvas>& d) {
  d.field("referenceResolution", &Canvas::referenceResolution);
  d.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  d.field("expand", &Canvas::expand);
}

float Canvas::scaleFactor(const Vec2& screen) const {
  // The negated test also catches NaN, so the divisions and logarithms below get only positive
  // sizes.
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
    return 1;
  if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  float match = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
  // Blending the logarithms keeps the scale fair when the aspect ratio differs from the layout's.
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // With ratios 1 and 4 and a match of 0.5, the logarithms 0 and 2 blend to 1, giving scale 2.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::canvasSize(const Vec2& screen) const {
  float s = scaleFactor(screen);
  return {screen.x / s, screen.y / s};
}

}  // namespace platform
