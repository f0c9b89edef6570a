#include "platform/backends/headless/headless_backend.h"

namespace platform {

// Headless input is whatever tests and the console set on the Input directly.
void HeadlessBackend::pollInput(Input&) {}

}  // namespace platform
