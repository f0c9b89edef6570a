#pragma once
// The rival's test scenes, on the shared runner rig: a rival laid out as the game expects (root
// "Rival" on layer 8 with body and collider, model holder at child 0, animated model at its
// child 1), static boxes for the course pieces, and a probe that counts physics steps and can
// act inside one.
#include <functional>
#include <ostream>
#include <string>

#include "platform/physics/physics_world.h"
#include "rivals/enemy.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

namespace platform {
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace platform

namespace rivals_test {

// Runs after every component made before it in each physics step: counts the steps and runs a
// pending action there once, so a move called by a test gets the physics step as step time.
class StepProbe : public platform::Component {
  ROOFTOP_COMPONENT(StepProbe)
 public:
  int steps = 0;
  std::function<void()> onStep;
  void fixedUpdate() override;
};

struct Rival : test_support::RunnerRig {
  game::Enemy* enemy = nullptr;

  bool onAir() const { return animator->getBool("On Air"); }
  int jumps() const { return animator->triggerCount(platform::Animator::stringToHash("Jump")); }
  int jumpOvers() const {
    return animator->triggerCount(platform::Animator::stringToHash("Jump Over"));
  }
};

// A rival at `at`: its collider is 0.5 wide and deep and 1.8 high, so it floats 0.1 above ground
// whose top lies 1 below its position (and settles there under gravity). Rotation frozen;
// gravity off unless asked for.
Rival makeRival(platform::Engine& e, platform::Vec3 at, float speed = 10, bool gravity = false);

// A static box collider named `name` with its centre at `center`.
platform::SceneObject& makeBox(platform::Engine& e, const std::string& name, platform::Vec3 center,
                               platform::Vec3 size, int layer = 0, bool trigger = false);

// A roof under a rival at `at`: top face exactly 1 below, 4 wide, from z - 20 to z + 20.
platform::SceneObject& makeRoof(platform::Engine& e, platform::Vec3 at,
                                const std::string& name = "Building_Roof");

// The distance at which a ray from `origin` along `dir` meets its first collider (-1: none).
float rayDistance(platform::Engine& e, platform::Vec3 origin, platform::Vec3 dir);

class RivalTest : public EngineFixture {
 protected:
  RivalTest();

  // Opens a test scene built by `build`, with the step probe made last.
  void open(const std::function<void(platform::Engine&)>& build);
  // Frames until `n` more physics steps have run.
  void step(int n = 1);
  // Runs `action` inside the next physics step, after every component's own step, and finishes
  // that frame.
  void inNextStep(std::function<void()> action);

  StepProbe* probe_ = nullptr;
};

}  // namespace rivals_test
