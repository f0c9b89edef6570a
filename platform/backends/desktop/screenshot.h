#pragma once
// Pictures read back from the window and written as PNG files.
#include <string>
#include <vector>

namespace platform::desktop {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows from the top, 4 bytes a pixel
  // The pixel at (x, y) from the top-left corner.
  const unsigned char* at(int x, int y) const {
    return rgba.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

// The frame as it is now (after drawing, before it is shown), from `framebuffer` (0: the
// window's back buffer).
Pixels readBackBuffer(unsigned framebuffer, int width, int height);
// False with the reason when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels, std::string& error);
// "screenshot-YYYYMMDD-HHMMSS.png" (a counter is added when the name is taken) in `folder`.
std::string screenshotPath(const std::string& folder);

}  // namespace platform::desktop
