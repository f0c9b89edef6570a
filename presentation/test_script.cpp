#include "presentation/test_script.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

namespace game {

namespace {
constexpr float kPush = 1000;    // force per second of frame time
constexpr float kTurnRate = 10;  // degrees of world turn per second along the up direction
}  // namespace

ROOFTOP_DEFINE_COMPONENT(TestScript)

void TestScript::describe(platform::Describe<TestScript>&) {}

void TestScript::update() {
  const platform::Input& input = engine().input();
  const float dt = engine().time().deltaTime();
  platform::SceneObject& self = object();
  if (input.getKey(platform::Key::UpArrow))
    if (auto* body = getComponent<platform::RigidBody>())
      body->addForce(self.forward() * kPush * dt);
  if (input.getKey(platform::Key::RightArrow))
    self.setRotation(platform::Quat::euler(self.up() * dt * kTurnRate) * self.rotation());
  if (input.getKey(platform::Key::LeftArrow))
    self.setRotation(platform::Quat::euler(-self.up() * dt * kTurnRate) * self.rotation());
}

}  // namespace game
