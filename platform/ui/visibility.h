#pragma once
// Shows or hides its own object when a control calls it by name: a button that hides itself
// binds "Hide" after its real action.
#include "platform/core/component.h"

namespace platform {

class Visibility : public platform::Component {
  ROOFTOP_COMPONENT(Visibility)
 public:
  void Hide();
  void Show();
};

}  // namespace platform
