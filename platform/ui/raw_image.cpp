#include "platform/ui/raw_image.h"

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(RawImage)

void RawImage::describe(Describe<RawImage>& d) {
  d.field("texture", &RawImage::texture);
  d.field("color", &RawImage::color);
}

// The pictures live for the whole run, so the count can be given back at any time.
RawImage::~RawImage() {
  show(nullptr);
}

void RawImage::show(RenderTexture* picture) {
  if (picture == showing_) return;
  if (showing_) showing_->removeViewer();
  showing_ = picture;
  if (showing_) showing_->addViewer();
}

void RawImage::onEnable() {
  show(texture);
}

void RawImage::onDisable() {
  show(nullptr);
}

void RawImage::onRemoved() {
  show(nullptr);
}

// A texture set from outside (the console, a scene file) while shown moves the count along.
void RawImage::fieldsChanged() {
  if (isActiveAndEnabled()) show(texture);
}

}  // namespace platform
