#pragma once
// Eases the race camera (on the parent of the scene's main camera) towards a fixed offset from
// the runner, after every frame.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace game {

class CameraFollow : public platform::Component {
  ROOFTOP_COMPONENT(CameraFollow)
 public:
  platform::Ref<platform::SceneObject> target;  // the player's runner
  float smoothSpeed = 0.125f;  // fraction of the remaining way covered each late frame, 0..1
  platform::Vec3 offset;       // camera position relative to the target, in world axes

  void lateUpdate() override;
};

}  // namespace game
