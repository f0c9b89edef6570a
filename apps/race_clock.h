#pragma once
// Counts the physics steps of a race: put into the race scene when play is pressed, it gives
// the race time to the step. The step that ends the race (the finish line sets the time scale
// to 0 inside it) is counted, since this hook runs before the physics world moves.
#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace app {

class RaceClock : public platform::Component {
  ROOFTOP_COMPONENT(RaceClock)
 public:
  void fixedUpdate() override { ++steps_; }
  long steps() const { return steps_; }

 private:
  long steps_ = 0;
};

}  // namespace app
