/*
 * Copies the scene's physics settings into the engine's physics world in awake, reporting and
 * skipping malformed layer pairs; nothing here passes on a field changed after that.
 */
#include "race/course_physics.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(CoursePhysics)

void CoursePhysics::describe(platform::Describe<CoursePhysics>& d) {
  d.field("gravity", &CoursePhysics::gravity);
  d.field("ignoredLayerPairs", &CoursePhysics::ignoredLayerPairs);
  d.field("raysHitTriggers", &CoursePhysics::raysHitTriggers);
}

void CoursePhysics::awake() {
  platform::PhysicsWorld& physics = engine().physics();
  physics.setGravity(gravity);
  physics.setRaysHitTriggers(raysHitTriggers);
  for (size_t i = 0; i < ignoredLayerPairs.size(); ++i) {
    const std::vector<int>& pair = ignoredLayerPairs[i];
    // The size test comes first so that a short entry is never indexed: [3] stops there, while [3,
    // 40] fails on its second layer.
    const bool valid = pair.size() == 2 && platform::LayerMatrix::valid(pair[0]) &&
                       platform::LayerMatrix::valid(pair[1]);
    if (!valid) {
      // A bad entry leaves that pair colliding; the others still apply.
      engine().log().write("Content error: CoursePhysics on \"" + object().path() +
                           "\": ignoredLayerPairs entry " + std::to_string(i) +
                           " must be two layers from 0 to 31; it is left out");
      continue;
    }
    // This only adds ignored pairs; no call here makes a pair collide again.
    physics.ignoreLayerCollision(pair[0], pair[1]);
  }
}

}  // namespace game
