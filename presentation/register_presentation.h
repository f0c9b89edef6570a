#pragma once

namespace game {
// Adds the screen effects and demo controllers to the scene loader's registry.
void registerPresentationComponents();
}  // namespace game
