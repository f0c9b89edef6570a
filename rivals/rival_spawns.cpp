/*
 * Copies the positions of the tagged groups' children into new children of this object, in one
 * pass.
 */
#include "rivals/rival_spawns.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(RivalSpawns)

void RivalSpawns::describe(platform::Describe<RivalSpawns>& d) {
  d.field("sourceTag", &RivalSpawns::sourceTag);
}

void RivalSpawns::update() {
  Gather();
  // Another pass would append every point again.
  setEnabled(false);
}

int RivalSpawns::Gather() {
  platform::Engine& e = engine();
  int added = 0;
  for (platform::SceneObject* group : e.findWithTag(sourceTag)) {
    // Copying this object's own children would grow the list being walked.
    if (group == &object()) continue;
    for (const auto& point : group->children()) {
      // Numbered by the count before adding: with two children present, the next is "Spawn 2".
      platform::SceneObject& copy =
          e.createObject("Spawn " + std::to_string(object().childCount()), &object());
      copy.setPosition(point->position());
      ++added;
    }
  }
  return added;
}

}  // namespace game
