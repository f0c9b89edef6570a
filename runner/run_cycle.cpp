#include "runner/run_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "runner/runner_body.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(RunCycle)

void RunCycle::describe(platform::Describe<RunCycle>& d) {
  d.field("clipSpeed", &RunCycle::clipSpeed, platform::FieldRange{0.1f, 100});
  d.field("minPace", &RunCycle::minPace, platform::FieldRange{0, 10});
  d.field("maxPace", &RunCycle::maxPace, platform::FieldRange{0, 10});
  d.field("smoothing", &RunCycle::smoothing, platform::FieldRange{0, 10});
}

platform::Animator* RunCycle::modelAnimator() {
  // The model the runner code animates; kept once found, so that it goes on being shown after
  // a rival's runner component is gone at the finish, and looked up again when the model is
  // swapped (an outfit change, a rival's model).
  if (!animator_)
    if (const auto* body = getComponent<RunnerBody>()) animator_ = body->animator();
  return animator_.get();
}

void RunCycle::update() {
  const float t = engine().time().deltaTime();
  if (!(t > 0)) return;
  platform::Animator* animator = modelAnimator();
  if (!animator) return;
  const auto* body = getComponent<platform::RigidBody>();
  const platform::Vec3 v = body ? body->velocity() : platform::Vec3{};
  float speed = std::hypot(v.x, v.z);
  if (!std::isfinite(speed)) speed = 0;
  const float follow = smoothing > 0 ? 1 - std::exp(-t / smoothing) : 1;
  groundSpeed_ += (speed - groundSpeed_) * follow;
  // Running as soon as the runner moves, standing only once it has been still for a while: a
  // runner that stops for an instant (the top of a climb, a jump's fresh start) keeps running.
  const float shown = std::max(speed, groundSpeed_);
  static const int groundSpeedId = platform::Animator::stringToHash("Ground Speed");
  static const int paceId = platform::Animator::stringToHash("Pace");
  animator->setFloat(groundSpeedId, shown);
  animator->setFloat(paceId,
                     std::clamp(groundSpeed_ / clipSpeed, minPace, std::max(minPace, maxPace)));
}

}  // namespace game
