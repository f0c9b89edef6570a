#pragma once
// What the race tells the scene when the player's runner has crossed the finish line, for what
// lies around the rules (the best times). A won stage tells it inside the win's own change of
// the save, so what a listener writes then is kept or lost with the win.
#include "platform/core/component.h"

namespace game {

class StageEndListener : public platform::Component {
 public:
  // `stage` is the stage just raced (before a win moves the save on); `place` the final place.
  virtual void stageEnded(int stage, int place) = 0;
};

}  // namespace game
