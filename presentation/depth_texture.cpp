#include "presentation/depth_texture.h"

#include "platform/core/describe.h"
#include "platform/rendering/camera.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(DepthTexture)

void DepthTexture::describe(platform::Describe<DepthTexture>&) {}

void DepthTexture::awake() {
  cam = getComponent<platform::Camera>();
  // An object without a camera has no picture to add depth to.
  if (cam) cam->depthTextureMode = platform::DepthTextureMode::Depth;
}

}  // namespace game
