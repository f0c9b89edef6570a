#pragma once
// The rivals' respawn points for the course that was built. Rivals respawn at the children of
// the one object named "Spawns", while each course segment brings its own points (the children
// of its objects tagged "Respawn", which the player's runner uses). Once the course stands,
// this component, on "Spawns", adds a child at the world position of every such point.
#include <string>

#include "platform/core/component.h"

namespace game {

class RivalSpawns : public platform::Component {
  ROOFTOP_COMPONENT(RivalSpawns)
 public:
  std::string sourceTag = "Respawn";  // the tag of the course's respawn groups

  // The race controller builds the course in its start, and every component present when the
  // scene loads starts before the first frame's update: the points are gathered then, once.
  void update() override;
  // Adds the points now; returns how many were added.
  int Gather();
};

}  // namespace game
