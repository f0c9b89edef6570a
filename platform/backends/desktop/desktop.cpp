/*
 * Forwards opening to `DesktopBackend`, which keeps that class out of the public header.
 */
#include "platform/backends/desktop/desktop.h"

#include "platform/backends/desktop/desktop_backend.h"

namespace platform::desktop {

std::unique_ptr<Desktop> Desktop::open(const DesktopOptions& options, std::string& whyNot) {
  return DesktopBackend::open(options, whyNot);
}

}  // namespace platform::desktop
