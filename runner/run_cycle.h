#pragma once
// Shows how fast a runner really goes: every frame it measures the runner's speed over the
// ground (its rigid body's velocity across the roof) and hands it to the runner model's animator
// as "Ground Speed" (metres a second: the speed now, or the smoothed speed when that is higher,
// so a stop for an instant is no stop) and "Pace" (the smoothed speed as the run cycle's rate, 1 at
// the run clip's own four steps a second). The race rules never read either: a runner that crosses
// the roof is shown running, and faster when it runs faster, while the parameters the rules set
// stay exactly theirs.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class RunCycle : public platform::Component {
  ROOFTOP_COMPONENT(RunCycle)
 public:
  // Metres a second over the ground at which the run clip plays at its own rate; the rate
  // follows the speed between minPace and maxPace times that.
  float clipSpeed = 8;
  float minPace = 0.6f;
  float maxPace = 1.6f;
  float smoothing = 0.25f;  // seconds: how fast the measured speed follows a change

  float groundSpeed() const { return groundSpeed_; }  // smoothed, metres a second

  void update() override;

 private:
  platform::Animator* modelAnimator();
  float groundSpeed_ = 0;
  platform::Ref<platform::Animator> animator_;
};

}  // namespace game
