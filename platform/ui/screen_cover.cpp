#include "platform/ui/screen_cover.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_walk.h"

namespace platform {

bool screenCovered(const Engine& engine, const Vec2& screen) {
  bool covered = false;
  walkUi(engine, screen, [&](const UiElement& e) {
    if (covered || e.depth == 0 || e.opacity < 1) return;
    if (e.box.x0 > 0.5f || e.box.y0 > 0.5f || e.box.x1 < screen.x - 0.5f ||
        e.box.y1 < screen.y - 0.5f)
      return;
    const Image* image = e.object->getComponent<Image>();
    // A sprite may have see-through pixels; a partly filled picture leaves a part uncovered.
    covered = image && image->enabled() && !image->sprite && image->color.a >= 1 &&
              image->fillAmount >= 1;
  });
  return covered;
}

}  // namespace platform
