/*
 * Places an element inside its parent's rectangle. screenRect climbs the tree to find that
 * rectangle and passes it to rectIn, which a caller that already knows the parent can use
 * directly.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/describe.h"
#include "platform/ui/canvas.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(RectTransform)

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin);
  d.field("anchorMax", &RectTransform::anchorMax);
  d.field("pivot", &RectTransform::pivot);
  d.field("anchoredPosition", &RectTransform::anchoredPosition);
  d.field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

Rect parentRect(const SceneObject& self, const Vec2& canvasSize) {
  const Rect whole{0, 0, canvasSize.x, canvasSize.y};
  for (const SceneObject* p = self.parent(); p; p = p->parent()) {
    if (p->getComponent<Canvas>()) return whole;
    // Recursive: screenRect looks for its own parent in turn, ending at a Canvas or a root.
    // Ancestors with neither component are passed over.
    if (const auto* rt = p->getComponent<RectTransform>()) return rt->screenRect(canvasSize);
  }
  return whole;
}

}  // namespace

Rect RectTransform::screenRect(const Vec2& canvasSize) const {
  if (object().getComponent<Canvas>()) return {0, 0, canvasSize.x, canvasSize.y};
  return rectIn(parentRect(object(), canvasSize));
}

Rect RectTransform::rectIn(const Rect& parent) const {
  const Vec2 lo = parent.min() + scaled(parent.size(), anchorMin);
  const Vec2 hi = parent.min() + scaled(parent.size(), anchorMax);
  // With equal anchors the size is sizeDelta alone; anchors 0 and 1 with a sizeDelta of -20 give
  // the parent's size less 20.
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 reference = lo + scaled(hi - lo, pivot);
  // The object's own transform: moved by its local position, scaled about the pivot.
  const Vec3& own = object().localPosition();
  const Vec3& scale = object().localScale();
  const Vec2 drawn = scaled(size, {scale.x, scale.y});
  // With default fields in a parent 1080 wide, the left edge is 540 - 50 = 490; at scale 2 it is
  // 540 - 100 = 440, so the pivot stays at 540.
  const Vec2 corner = reference + anchoredPosition + Vec2{own.x, own.y} - scaled(drawn, pivot);
  return {corner.x, corner.y, drawn.x, drawn.y};
}

}  // namespace platform
