#include "rivals/rival_rig.h"

#include "platform/core/describe.h"
#include "platform/physics/physics_world.h"
#include "race/game_manager.h"

namespace rivals_test {

ROOFTOP_DEFINE_COMPONENT(StepProbe)
void StepProbe::describe(platform::Describe<StepProbe>&) {}

using platform::Vec3;

Rival makeRival(platform::Engine& e, Vec3 at, float speed, bool gravity) {
  Rival r;
  r.root = &e.createObject("Rival");
  r.root->setLayer(8);
  r.root->setPosition(at);
  r.body = &r.root->addComponent<platform::RigidBody>();
  r.body->useGravity = gravity;
  r.body->freezeRotation = true;
  auto& collider = r.root->addComponent<platform::BoxCollider>();
  collider.size = {0.5f, 1.8f, 0.5f};
  r.enemy = &r.root->addComponent<Enemy>();
  r.enemy->Speed = speed;
  r.holder = &e.createObject("Model", r.root);
  e.createObject("Rig", r.holder);
  r.model = &e.createObject("Animated", r.holder);
  r.animator = &r.model->addComponent<platform::Animator>();
  return r;
}

platform::SceneObject& makeBox(platform::Engine& e, const std::string& name, Vec3 center,
                               Vec3 size, int layer, bool trigger) {
  auto& box = e.createObject(name);
  box.setLayer(layer);
  box.setPosition(center);
  auto& collider = box.addComponent<platform::BoxCollider>();
  collider.size = size;
  collider.isTrigger = trigger;
  return box;
}

platform::SceneObject& makeRoof(platform::Engine& e, Vec3 at, const std::string& name) {
  return makeBox(e, name, {at.x, at.y - 1.5f, at.z}, {4, 1, 40});
}

float rayDistance(platform::Engine& e, Vec3 origin, Vec3 dir) {
  platform::RayHit hit;
  if (!e.physics().raycast(origin, dir, 400, hit)) return -1;
  return platform::distance(origin, hit.point);
}

RivalTest::RivalTest() : engine_(backend_, platform::EngineServices{prefs_.get()}) {
  GameManager::PositionsLost = 0;
}

void RivalTest::open(const std::function<void(platform::Engine&)>& build) {
  engine_.openScene("Test", [&](platform::Engine& e) {
    build(e);
    probe_ = &e.createObject("Probe").addComponent<StepProbe>();
  });
}

void RivalTest::step(int n) {
  for (int i = 0; i < n; ++i) {
    const int before = probe_->steps;
    while (probe_->steps == before) engine_.frame();
  }
}

void RivalTest::inNextStep(std::function<void()> action) {
  probe_->onStep = std::move(action);
  step();
}

}  // namespace rivals_test
