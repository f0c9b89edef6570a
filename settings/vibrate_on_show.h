#pragma once
// A buzz of the phone when its object shows: on the win panel, the lose panel and what an
// opened reward box reveals. Only where the device can vibrate and the player left vibration on.
#include "platform/core/component.h"

namespace game {

class VibrateOnShow : public platform::Component {
  ROOFTOP_COMPONENT(VibrateOnShow)
 public:
  int milliseconds = 60;

  void onEnable() override;
};

}  // namespace game
