/*
 * Fills the component registry, the game's own kinds first and then three from content/, so that
 * files can name them afterwards.
 */
#include "content/register_all.h"

#include "content/course_physics.h"
#include "content/rival_spawns.h"
#include "content/visibility.h"
#include "platform/core/type_info.h"
#include "race/register_game.h"

namespace content {

void registerAllComponents() {
  game::registerGameComponents();
  auto& registry = platform::ComponentRegistry::instance();
  registry.add<CoursePhysics>();
  registry.add<RivalSpawns>();
  registry.add<Visibility>();
}

}  // namespace content
