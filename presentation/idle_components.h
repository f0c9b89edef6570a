#pragma once
// Two components scenes may carry that do nothing at creation and nothing each frame.
#include "platform/core/component.h"

namespace game {

class Test : public platform::Component {
  ROOFTOP_COMPONENT(Test)
};

// The kind "PEDestoryTimed" of the scene files: a particle effect's timed removal, idle here.
class TimedEffectRemoval : public platform::Component {
  ROOFTOP_COMPONENT(TimedEffectRemoval)
};

}  // namespace game
