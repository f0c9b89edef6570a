#pragma once
// Two components scenes may carry that do nothing at creation and nothing each frame.
#include "platform/core/component.h"

namespace game {

class Test : public platform::Component {
  ROOFTOP_COMPONENT(Test)
};

class PEDestoryTimed : public platform::Component {
  ROOFTOP_COMPONENT(PEDestoryTimed)
};

}  // namespace game
