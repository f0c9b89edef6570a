#pragma once
// The desktop backend as the program sees it: the window's options, opening it, and what it
// reports. No SDL, OpenGL or OpenAL type is in sight here: they stay inside the backend
// (desktop_backend.h, which the backend's own tests may use).
#include <memory>
#include <optional>
#include <string>

#include "platform/core/backend.h"

namespace platform::desktop {

struct DesktopOptions {
  std::string assetsDir = "assets";
  std::string dataDir;  // window settings and F12 screenshots; empty: neither is kept
  // Written after that many seconds of frames, then the window closes.
  std::optional<std::string> screenshotFile;
  double screenshotAfter = 0;
  // Frames of a fixed length instead of real time (screenshots, tests, benchmarks): the same
  // seconds of play on a slow software renderer as on a fast machine. 0: real time.
  float fixedFrameDuration = 0;
  bool sound = true;
};

class Desktop : public Backend {
 public:
  // The window's backend, or null with one line in `whyNot` (no display, no OpenGL 3.3).
  static std::unique_ptr<Desktop> open(const DesktopOptions& options, std::string& whyNot);
  // Set when --screenshot could not be written: the reason.
  virtual const std::string& screenshotError() const = 0;
};

}  // namespace platform::desktop
