/*
 * Keeps one frame's drawing in memory: beginFrame empties the record, then cameras and passes
 * append in call order. Passes and the shown picture are held as bare addresses, while each draw
 * list is copied whole.
 */
#include "platform/rendering/recording_device.h"

namespace platform {

void RecordingDevice::beginFrame() {
  passes_.clear();
  drawLists_.clear();
  presented_ = nullptr;
}

void RecordingDevice::drawCamera(const DrawList& list, RenderTexture&, RenderTexture*) {
  drawLists_.push_back(list);
}

void RecordingDevice::blit(const RenderTexture& source, RenderTexture& destination,
                           const Material& material, int pass) {
  passes_.push_back(BlitRecord{&source, &destination, &material, pass});
}

void RecordingDevice::present(const RenderTexture& picture) {
  presented_ = &picture;
}

}  // namespace platform
