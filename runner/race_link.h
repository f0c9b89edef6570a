#pragma once
// What a runner tells the race it runs in, the one way both runner kinds reach it: the race
// controller is a RaceLink, and a runner knows no more of the race than this.
#include "platform/core/component.h"

namespace game {

class RaceLink : public platform::Component {
 public:
  // Rivals that crossed the finish line before the player, race-wide: it outlives reloads of
  // the race scene, and a rival counts itself here whether or not a race controller is there.
  static int PositionsLost;

  // The player's runner crossed the finish line: the stage ends.
  virtual void CompleteStage() = 0;
};

}  // namespace game
