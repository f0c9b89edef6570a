#pragma once
// The game's scenes by build index. The loading scene opens the game and loads "Main" by
// name; the race controller reloads the race by index 1.
#include <vector>

#include "platform/core/engine.h"

namespace app {

std::vector<platform::SceneEntry> sceneList();

}  // namespace app
