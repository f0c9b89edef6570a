#pragma once
// A test body: the up arrow pushes it forward, the left and right arrows turn it.
#include "platform/core/component.h"

namespace game {

class TestScript : public platform::Component {
  ROOFTOP_COMPONENT(TestScript)
 public:
  void update() override;
};

}  // namespace game
