#pragma once
// Turns its object about its own up axis with A and D or with the mouse's sideways movement.
#include "platform/core/component.h"

namespace game {

class camerarotate : public platform::Component {
  ROOFTOP_COMPONENT(camerarotate)
 public:
  void update() override;
};

}  // namespace game
