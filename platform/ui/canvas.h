#pragma once
// The root of a user interface: laid out at `referenceResolution` and scaled to the screen.
#include "platform/core/component.h"
#include "platform/ui/vec2.h"

namespace platform {

class Canvas : public Component {
  ROOFTOP_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1080, 1920};  // canvas units of the layout (phone portrait)
  // 0 scales with the screen's width, 1 with its height, in between a geometric blend.
  float matchWidthOrHeight = 0;
  // True: the whole reference layout fits on every screen shape, scaled by the smaller of the
  // width and height ratios (the canvas grows along the other; `matchWidthOrHeight` unused).
  // A taller phone gets more canvas above and below, a tablet more at the sides.
  bool expand = false;

  // Screen pixels per canvas unit for a screen of that many pixels (1 when either is empty).
  float scaleFactor(const Vec2& screenPixels) const;
  // The screen's size in canvas units: what RectTransform::screenRect lays out in.
  Vec2 canvasSize(const Vec2& screenPixels) const;
};

}  // namespace platform
