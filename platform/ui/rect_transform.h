#pragma once
// Placement of an interface element inside its parent's rectangle, by anchors and a pivot, then
// moved by the object's own local position (x, y) and scaled about the pivot by its local scale
// (x, y), so that code or an animation moving a label's transform (a place label shifted right
// for a second digit, a small pop) changes what is drawn and clicked.
// All values are in canvas units, origin at the lower left, y up.
#include "platform/core/component.h"
#include "platform/ui/rect.h"
#include "platform/ui/vec2.h"

namespace platform {

class RectTransform : public Component {
  ROOFTOP_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // fraction of the own rectangle placed at anchoredPosition
  Vec2 anchoredPosition;     // from the anchors' reference point to the pivot
  Vec2 sizeDelta{100, 100};  // size beyond the distance between the anchors

  // The element's rectangle on a canvas of `canvasSize` units. The parent rectangle is that of
  // the nearest ancestor with a RectTransform, or the whole canvas at an object carrying the
  // Canvas (or at a root). An object with a Canvas always covers the whole canvas.
  Rect screenRect(const Vec2& canvasSize) const;
  // The same inside a parent rectangle already known (a walk down the tree).
  Rect rectIn(const Rect& parent) const;
  bool hitTest(const Vec2& canvasSize, const Vec2& point) const {
    return screenRect(canvasSize).contains(point);
  }
};

}  // namespace platform
