#pragma once
// Opacity of a group of interface elements (0 = invisible).
#include "platform/core/component.h"

namespace platform {

class CanvasGroup : public Component {
  ROOFTOP_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
};

}  // namespace platform
