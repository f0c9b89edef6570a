#include "platform/backends/headless/headless_backend.h"

namespace platform {

// Cameras and screen effects run on pictures without pixels; the device records every pass.
void HeadlessBackend::draw(Engine& engine) {
  renderer_.render(engine, device_);
}

}  // namespace platform
