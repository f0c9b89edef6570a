/*
 * Finds the button under a pointer by walking the interface in draw order, keeping the last
 * element that takes the pointer and climbing from it to a button. A press remembers that button,
 * and the release repeats the lookup before trying the click.
 */
#include "platform/ui/pointer_target.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"

namespace platform {

namespace {

bool takesPointer(const UiElement& e) {
  if (e.opacity <= 0) return false;
  for (const auto& c : e.object->components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const RawImage*>(c.get()) ||
        dynamic_cast<const Text*>(c.get()) || dynamic_cast<const Button*>(c.get()))
      return true;
  }
  return false;
}

Button* owningButton(const SceneObject& o) {
  // The search starts at the object itself, so a button's own picture finds that button.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (Button* b = p->getComponent<Button>()) return b;
  return nullptr;
}

}  // namespace

Button* buttonAt(const Engine& engine, const Vec2& screen, const Vec2& point) {
  const SceneObject* top = nullptr;
  walkUi(engine, screen, [&](const UiElement& e) {
    // Later visits overwrite earlier ones, which leaves the topmost element. The canvas object
    // itself, at depth 0, neither blocks nor presses.
    if (e.depth > 0 && e.box.contains(point) && takesPointer(e)) top = e.object;
  });
  return top ? owningButton(*top) : nullptr;
}

void PointerPress::down(const Engine& engine, const Vec2& screen, const Vec2& point) {
  pressed_ = Ref<Button>(buttonAt(engine, screen, point));
}

Button* PointerPress::up(const Engine& engine, const Vec2& screen, const Vec2& point) {
  Button* pressed = pressed_.get();
  // Cleared before the click is tried, so the press ends whatever the outcome.
  pressed_ = Ref<Button>();
  if (!pressed || buttonAt(engine, screen, point) != pressed) return nullptr;
  return pressed->tryClick() == Button::ClickResult::Clicked ? pressed : nullptr;
}

}  // namespace platform
