#include "presentation/camerarotate.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace game {

namespace {
constexpr float kTurnSpeed = 90;  // degrees per second
}

ROOFTOP_DEFINE_COMPONENT(camerarotate)

void camerarotate::describe(platform::Describe<camerarotate>&) {}

void camerarotate::update() {
  const platform::Input& input = engine().input();
  const float mouse = input.getAxisRaw("Mouse X");
  // Each test that holds adds its own turn; the mouse only chooses the sign.
  float degrees = 0;
  if (input.getKey(platform::Key::A)) degrees += kTurnSpeed;
  if (input.getKey(platform::Key::D)) degrees -= kTurnSpeed;
  if (mouse > 0) degrees += kTurnSpeed;
  if (mouse < 0) degrees -= kTurnSpeed;
  if (degrees == 0) return;
  platform::SceneObject& self = object();
  self.setLocalRotation(
      self.localRotation() *
      platform::Quat::axisAngle(platform::Vec3::up(), degrees * engine().time().deltaTime()));
}

}  // namespace game
