/*
 * Searches down from the scene's roots for enabled canvases, then walks each canvas's tree and
 * hands its active objects to the visitor. Rectangle, opacity and scale are passed down as
 * arguments, so siblings do not affect each other.
 */
#include "platform/ui/ui_walk.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

struct Walk {
  const Vec2& screen;
  const std::function<void(const UiElement&)>& visit;

  // `parent` in canvas units of `canvas`.
  void element(const SceneObject& o, const Canvas& canvas, const Vec2& canvasSize,
               const Rect& parent, float opacity, float xScale, int depth) {
    if (!o.activeInHierarchy()) return;
    // An object with neither Canvas nor RectTransform keeps its parent's rectangle, so its
    // children are laid out in that.
    Rect own = parent;
    if (o.getComponent<Canvas>())
      own = {0, 0, canvasSize.x, canvasSize.y};
    else if (const auto* rt = o.getComponent<RectTransform>())
      own = rt->rectIn(parent);
    // Nested groups multiply: two at alpha 0.5 give 0.25. A disabled group is ignored.
    if (const auto* group = o.getComponent<CanvasGroup>(); group && group->enabled())
      opacity *= group->alpha < 0 ? 0 : (group->alpha > 1 ? 1 : group->alpha);
    // The canvas object's own scale is left out.
    if (depth > 0) xScale *= o.localScale().x;
    visit(UiElement{&o, &canvas, toScreen(own, canvas, screen), opacity,
                    canvas.scaleFactor(screen) * xScale, depth});
    for (const auto& child : o.children())
      element(*child, canvas, canvasSize, own, opacity, xScale, depth + 1);
  }

  void find(const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* canvas = o.getComponent<Canvas>(); canvas && canvas->enabled()) {
      const Vec2 size = canvas->canvasSize(screen);
      element(o, *canvas, size, {0, 0, size.x, size.y}, 1, 1, 0);
      // element() has covered the whole subtree, so searching on would visit a nested canvas
      // twice.
      return;
    }
    // Also reached below a disabled canvas, so an enabled one deeper down is still found.
    for (const auto& child : o.children()) find(*child);
  }
};

}  // namespace

void walkUi(const Engine& engine, const Vec2& screen,
            const std::function<void(const UiElement&)>& visit) {
  Walk walk{screen, visit};
  for (const auto& root : engine.roots()) walk.find(*root);
}

}  // namespace platform
