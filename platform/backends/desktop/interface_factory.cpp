/*
 * Ties the InterfaceDrawer hook to GameInterface, so callers that include just the hook's header
 * never see that class.
 */
#include "platform/backends/desktop/interface/game_interface.h"
#include "platform/backends/desktop/interface_drawer.h"

namespace platform::desktop {

std::unique_ptr<InterfaceDrawer> makeInterfaceDrawer(SDL_Window* window, SDL_GLContext context) {
  return std::make_unique<GameInterface>(window, context);
}

}  // namespace platform::desktop
