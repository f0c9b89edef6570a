#pragma once
// Draws what hangs in the world onto an ImGui draw list, under the interface: each rival's tag
// (the place over the name, on a dark rounded plate) where the tag layout keeps it, and the
// leader's crown, on the leader's tag or over the runner that has none.
#include <imgui.h>

#include "platform/backends/desktop/interface/interface_resources.h"
#include "platform/ui/vec2.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

void drawWorldLabels(ImDrawList& list, const Engine& engine, const Vec2& screenPixels,
                     InterfaceResources& resources);

}  // namespace platform::desktop
