#pragma once
// The engine put together: the core (platform/core) with the parts above it, which it knows
// only by their interfaces. The physics world, the template cache, the animation library and
// the scene files' reader are its parts; the physics world, the ad service's callbacks and the
// animators take their turns in the frame, in that order (platform/core/subsystem.h).
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace platform {

class Backend;

// An engine on `backend` with `services` (which must outlive it) and every part, ready for its
// first frame. Throws MissingService when `services` has no preferences store.
std::unique_ptr<Engine> makeEngine(Backend& backend, EngineServices services,
                                   std::string assetsDir);

}  // namespace platform
