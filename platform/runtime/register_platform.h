#pragma once

namespace platform {
// Adds every component kind of the engine layer to the registry the scene loader uses.
void registerPlatformComponents();
}  // namespace platform
