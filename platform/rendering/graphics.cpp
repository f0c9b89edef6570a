/*
 * Passes screen effects on to whichever device is current. The log and device are plain pointers
 * in one shared state, not owned here, so whoever sets them must reset them before they are
 * destroyed.
 */
#include "platform/rendering/graphics.h"

#include <iostream>
#include <string>

#include "platform/core/log.h"
#include "platform/rendering/render_device.h"
#include "platform/rendering/render_texture.h"

namespace platform {

namespace {

// The device and the log of the backend drawing now: set for its drawing phase only.
struct GraphicsState {
  Log* log = nullptr;
  RenderDevice* device = nullptr;
};

GraphicsState& state() {
  static GraphicsState s;
  return s;
}

}  // namespace

void Graphics::blit(RenderTexture& source, RenderTexture& destination, Material* material,
                    int pass) {
  if (!material) {
    // The flag lives on the destination, so a second effect without a material into the same
    // picture is silent too.
    if (destination.nullMaterialReported_) return;
    destination.nullMaterialReported_ = true;
    std::string line = "Graphics.blit: no material for pass " + std::to_string(pass) + " into \"" +
                       destination.name() + "\"; nothing drawn";
    if (Log* l = state().log)
      l->write(std::move(line));
    else
      std::cerr << line << '\n';
    return;
  }
  // Counted before the device is looked up: CameraRenderer compares this count to tell whether an
  // effect drew, and that must work with no device set.
  ++destination.writes_;
  destination.lastSource_ = &source;
  if (RenderDevice* d = state().device) d->blit(source, destination, *material, pass);
}

void Graphics::setLog(Log* log) {
  state().log = log;
}
Log* Graphics::log() {
  return state().log;
}
void Graphics::setDevice(RenderDevice* device) {
  state().device = device;
}
RenderDevice* Graphics::device() {
  return state().device;
}

}  // namespace platform
