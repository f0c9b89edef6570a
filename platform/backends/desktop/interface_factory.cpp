#include "platform/backends/desktop/interface_drawer.h"

namespace platform::desktop {

// The interface's own drawer (platform/backends/desktop/interface) is made here once it exists;
// until then the window shows the 3D view only.
std::unique_ptr<InterfaceDrawer> makeInterfaceDrawer(SDL_Window*, SDL_GLContext) {
  return nullptr;
}

}  // namespace platform::desktop
