#include "apps/race_clock.h"

namespace app {

ROOFTOP_DEFINE_COMPONENT(RaceClock)

// Nothing a scene file or the console sets: the clock is made in code only.
void RaceClock::describe(platform::Describe<RaceClock>&) {}

}  // namespace app
