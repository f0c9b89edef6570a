#pragma once

namespace game {
// Adds every game component kind (and the engine layer's) to the scene loader's registry.
void registerGameComponents();
}  // namespace game
