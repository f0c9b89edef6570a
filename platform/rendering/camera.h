#pragma once
// A camera: draws the scene each frame, then hands its picture to the screen effects on its
// own object (Component::onRenderImage).
#include "platform/core/component.h"
#include "platform/core/field_codec.h"

namespace platform {

enum class DepthTextureMode { None, Depth };

// "None" or "Depth".
template <>
struct FieldCodec<DepthTextureMode> {
  static void read(DepthTextureMode& v, const Json& j, LoadContext& ctx);
  static Json write(DepthTextureMode v);
};

class Camera : public Component {
  ROOFTOP_COMPONENT(Camera)
 public:
  // Depth: a depth picture is drawn alongside, as the shader global "_CameraDepthTexture".
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  float fieldOfView = 60;  // degrees, vertical
};

}  // namespace platform
