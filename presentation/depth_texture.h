#pragma once
// Makes the camera on its own object draw a depth picture every frame, for shaders and effects
// that read scene depth.
#include "platform/core/component.h"

namespace platform {
class Camera;
}

namespace game {

class DepthTexture : public platform::Component {
  ROOFTOP_COMPONENT(DepthTexture)
 public:
  void awake() override;
  platform::Camera* camera() const { return cam; }

 private:
  platform::Camera* cam = nullptr;  // the camera on the same object, found at creation
};

}  // namespace game
