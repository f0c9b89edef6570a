#pragma once
// Draws every canvas of the scene in hierarchy order (later on top) onto an ImGui draw list.
#include <imgui.h>

#include "platform/backends/desktop/interface/interface_resources.h"
#include "platform/ui/vec2.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace platform::desktop {

struct PointerLook {
  Vec2 at;                    // pixels, origin top left
  bool over = false;          // the pointer is over the window
  Button* pressed = nullptr;  // the button held down, if any
};

void drawCanvases(ImDrawList& list, const Engine& engine, const Vec2& screenPixels,
                  const PointerLook& pointer, InterfaceResources& resources);

}  // namespace platform::desktop
