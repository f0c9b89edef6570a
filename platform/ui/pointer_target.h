#pragma once
// What a pointer at a point of the screen would press, and the press itself.
//
// The element under the point is the last one drawn there that takes the pointer: one with an
// Image, a Text or a Button, switched on, and not in a group faded to opacity 0. That element
// belongs to the nearest Button at or above it (a label on a button presses the button); an
// element with no button above it blocks what lies beneath and presses nothing.
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/vec2.h"

namespace platform {

class Engine;

// The button the topmost element under `point` (pixels, origin top left) belongs to, whether
// or not it can be pressed now; nullptr when nothing or a plain element is there.
Button* buttonAt(const Engine& engine, const Vec2& screenPixels, const Vec2& point);

// A pointer's press and release. A click is a release over the same button that the press
// went down on, as a finger lifted off a button; it goes through Button::tryClick, as the
// console's `press` does, so an inactive or non-interactable button ignores it.
class PointerPress {
 public:
  void down(const Engine& engine, const Vec2& screenPixels, const Vec2& point);
  // The button clicked, or nullptr when the release was elsewhere or the button refused.
  Button* up(const Engine& engine, const Vec2& screenPixels, const Vec2& point);
  void cancel() { pressed_ = Ref<Button>(); }
  // The button held down just now (for its pressed look), if still there.
  Button* pressed() const { return pressed_.get(); }

 private:
  Ref<Button> pressed_;
};

}  // namespace platform
