#pragma once
// Whether the interface hides the whole 3D view: a full-screen panel (the shop, the reward
// screen) whose plain picture is wholly opaque. The screen's cameras then need not draw.
#include "platform/ui/vec2.h"

namespace platform {

class Engine;

bool screenCovered(const Engine& engine, const Vec2& screenPixels);

}  // namespace platform
