#pragma once
// The loading screen: after a fixed time of game time, moves on to the race scene "Main" (or
// the scene the program was asked to open instead).
#include <string>

#include "platform/core/component.h"

namespace game {

class Loading : public platform::Component {
  ROOFTOP_COMPONENT(Loading)
 public:
  std::string nextScene = "Main";  // the scene loaded by name when the wait is over

  void start() override;
  // Waits `time` seconds of game time, then loads `nextScene` by name.
  platform::Task LoadScene(float time);
};

}  // namespace game
