#include "content/register_all.h"

#include "race/register_game.h"

namespace content {

void registerAllComponents() { game::registerGameComponents(); }

}  // namespace content
