#pragma once
// A camera: draws the scene each frame, then hands its picture to the screen effects on its
// own object (Component::onRenderImage). A camera with a target texture draws into that
// picture instead, for an interface picture to show, and only while one shows it.
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/rendering/render_texture.h"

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
  // Null: the camera's picture goes to the screen. Else the picture it draws into, at that
  // picture's size, without screen effects; it is not shown on the screen by itself.
  RenderTexture* targetTexture = nullptr;
};

}  // namespace platform
