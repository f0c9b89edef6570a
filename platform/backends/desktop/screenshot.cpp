/*
 * Copies a framebuffer into memory as opaque RGBA with the top row first, writes such a picture as
 * PNG, and finds a file name that is not taken. The three steps are independent; the caller chains
 * them, reading before the buffers are swapped.
 */
#include "platform/backends/desktop/screenshot.h"

#include "platform/backends/desktop/gl.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <stb_image_write.h>

namespace platform::desktop {

Pixels readBackBuffer(unsigned framebuffer, int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  // Rows are packed without padding, as the size of the vector assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  // GL's rows start at the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> swap(row);
  // Swaps rows from both ends inwards; with an odd height the middle row stays put.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = p.rgba.data() + static_cast<size_t>(y) * row;
    unsigned char* b = p.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The alpha left by blending means nothing in a picture and would make the PNG partly
  // transparent.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return p;
}

bool writePng(const std::string& path, const Pixels& pixels, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    error = "there is no picture";
    return false;
  }
  // Cleared first, so that an older error is not reported as the reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                      pixels.width * 4)) {
    error = errno ? std::strerror(errno) : "the file cannot be written";
    return false;
  }
  return true;
}

std::string screenshotPath(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path base = std::filesystem::path(folder) / ("screenshot-" + std::string(stamp));
  std::string path = base.string() + ".png";
  // Two pictures within one second get "-2", "-3" and so on.
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = base.string() + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace platform::desktop
