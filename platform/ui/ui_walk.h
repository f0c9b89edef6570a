#pragma once
// Every interface element on screen, in the order it is drawn: canvases in scene order, each
// tree depth first, a parent before its children and children in their order. What comes later
// lies on top; the pointer's hit test walks the same list as the drawing.
#include <functional>

#include "platform/ui/screen_box.h"

namespace platform {

class Engine;

struct UiElement {
  const SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  ScreenBox box;            // pixels, origin top left
  float opacity = 1;        // product of the CanvasGroup alphas on the way down, 0..1
  float pixelsPerUnit = 1;  // screen pixels per canvas unit, times the objects' own x scales
  int depth = 0;            // steps below the canvas object
};

// Visits every element active in the hierarchy under every enabled Canvas on an active object.
// A subtree under a CanvasGroup at alpha 0 (or below) is still visited with opacity 0: it is
// for the caller to skip what cannot be seen.
void walkUi(const Engine& engine, const Vec2& screenPixels,
            const std::function<void(const UiElement&)>& visit);

}  // namespace platform
