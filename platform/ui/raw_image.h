#pragma once
// A picture on the user interface that a camera draws into (a render-texture image): the
// shop's runner turning, the reward screen's runner to be won. While it is active and enabled
// it shows its texture, and the camera whose target that texture is draws; hidden, the camera
// costs nothing.
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/rendering/render_texture.h"

namespace platform {

class RawImage : public Component {
  ROOFTOP_COMPONENT(RawImage)
 public:
  ~RawImage() override;

  RenderTexture* texture = nullptr;
  Color color = Color::white();  // tints the picture; its alpha fades it

  void onEnable() override;
  void onDisable() override;
  void onRemoved() override;
  void fieldsChanged() override;

 private:
  void show(RenderTexture* texture);
  RenderTexture* showing_ = nullptr;  // the texture this image counts as a viewer of
};

}  // namespace platform
