#pragma once
// The loading screen: after a fixed time of game time, moves on to the race scene "Main".
#include "platform/core/component.h"

namespace game {

class Loading : public platform::Component {
  ROOFTOP_COMPONENT(Loading)
 public:
  void start() override;
  // Waits `time` seconds of game time, then loads the scene named "Main" by name.
  platform::Task LoadScene(float time);
};

}  // namespace game
