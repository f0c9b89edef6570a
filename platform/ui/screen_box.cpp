/*
 * Converts element rectangles from canvas units to screen pixels, and on to fractions of the
 * screen. pixelBox finds the canvas, lays the element out at that canvas's size and passes the
 * result to toScreen.
 */
#include "platform/ui/screen_box.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// The flip of y makes the rectangle's upper edge y0: at scale 1 on a screen 1920 high, y 100 with
// height 50 becomes 1770 to 1820.
ScreenBox toScreen(const Rect& r, const Canvas& canvas, const Vec2& screen) {
  const float s = canvas.scaleFactor(screen);
  // canvasSize() is the screen divided by this scale: the canvas covers the screen exactly.
  return {r.x * s, screen.y - (r.y + r.height) * s, (r.x + r.width) * s, screen.y - r.y * s};
}

const Canvas* canvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

std::optional<ScreenBox> pixelBox(const RectTransform& element, const Vec2& screen) {
  const Canvas* canvas = canvasOf(element.object());
  if (!canvas) return std::nullopt;
  return toScreen(element.screenRect(canvas->canvasSize(screen)), *canvas, screen);
}

std::optional<ScreenBox> screenFractions(const RectTransform& element, const Vec2& screen) {
  std::optional<ScreenBox> box = pixelBox(element, screen);
  // Keeps the divisions below away from an empty screen.
  if (!box || !(screen.x > 0 && screen.y > 0)) return std::nullopt;
  return ScreenBox{box->x0 / screen.x, box->y0 / screen.y, box->x1 / screen.x, box->y1 / screen.y};
}

}  // namespace platform
