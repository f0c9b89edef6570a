/*
 * Builds the rival and the boxes around it, and drives the engine in units of physics steps.
 * open() adds the probe that step() and inNextStep() rely on, so it has to run before either of
 * them.
 */
#include "rivals/rival_rig.h"

#include "platform/core/describe.h"
#include "race/game_manager.h"

namespace rivals_test {

using platform::Vec3;

ROOFTOP_DEFINE_COMPONENT(StepProbe)
void StepProbe::describe(platform::Describe<StepProbe>&) {}

void StepProbe::fixedUpdate() {
  ++steps;
  if (onStep) {
    // The slot is emptied before the call, so the action runs once and may queue another for a
    // later step; a moved-from std::function has no guaranteed value, hence the explicit null.
    auto action = std::move(onStep);
    onStep = nullptr;
    action();
  }
}

Rival makeRival(platform::Engine& e, Vec3 at, float speed, bool gravity) {
  test_support::RunnerRigOptions options;
  options.name = "Rival";
  options.position = at;
  options.colliderSize = {0.5f, 1.8f, 0.5f};
  options.useGravity = gravity;
  Rival r;
  r.enemy = &test_support::buildRunner<game::Enemy>(e, options, &r);
  r.enemy->Speed = speed;
  return r;
}

platform::SceneObject& makeBox(platform::Engine& e, const std::string& name, Vec3 center, Vec3 size,
                               int layer, bool trigger) {
  return test_support::addBox(e, name, center, size, layer, nullptr, trigger);
}

platform::SceneObject& makeRoof(platform::Engine& e, Vec3 at, const std::string& name) {
  return makeBox(e, name, {at.x, at.y - 1.5f, at.z}, {4, 1, 40});
}

float rayDistance(platform::Engine& e, Vec3 origin, Vec3 dir) {
  platform::RayHit hit;
  if (!e.physics().raycast(origin, dir, 400, hit)) return -1;
  return platform::distance(origin, hit.point);
}

RivalTest::RivalTest() {
  // PositionsLost is static and would otherwise carry over from one test to the next.
  game::GameManager::PositionsLost = 0;
}

void RivalTest::open(const std::function<void(platform::Engine&)>& build) {
  engine().openScene("Test", [&](platform::Engine& e) {
    build(e);
    probe_ = &e.createObject("Probe").addComponent<StepProbe>();
  });
}

void RivalTest::step(int n) {
  for (int i = 0; i < n; ++i) {
    // A frame may run no physics step, so frames repeat until the probe's count moves.
    const int before = probe_->steps;
    while (probe_->steps == before) engine().frame();
  }
}

void RivalTest::inNextStep(std::function<void()> action) {
  probe_->onStep = std::move(action);
  step();
}

}  // namespace rivals_test
