/*
 * Converts the depth mode to and from its JSON word and describes the camera's fields by name.
 */
#include "platform/rendering/camera.h"

#include "platform/core/describe.h"

namespace platform {

// The match is exact and case-sensitive, so "depth" is reported as a failure, and v is not
// assigned on that path.
void FieldCodec<DepthTextureMode>::read(DepthTextureMode& v, const Json& j, LoadContext& ctx) {
  if (j == "None")
    v = DepthTextureMode::None;
  else if (j == "Depth")
    v = DepthTextureMode::Depth;
  else
    ctx.fail("expected \"None\" or \"Depth\", found " +
             (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonTypeName(j)));
}

Json FieldCodec<DepthTextureMode>::write(DepthTextureMode v) {
  return v == DepthTextureMode::Depth ? "Depth" : "None";
}

ROOFTOP_DEFINE_COMPONENT(Camera)

void Camera::describe(Describe<Camera>& d) {
  d.field("depthTextureMode", &Camera::depthTextureMode);
  d.field("fieldOfView", &Camera::fieldOfView);
  d.field("targetTexture", &Camera::targetTexture);
}

}  // namespace platform
