#pragma once
// The SDL window "Rooftop Race" with its OpenGL 3.3 core context (through libepoxy), vsync and
// 4x multisampling where the driver offers them.
#include <SDL2/SDL.h>
#include "platform/backends/desktop/gl.h"

#include <memory>
#include <string>

#include "platform/backends/desktop/window_settings.h"

namespace platform::desktop {

class DesktopWindow {
 public:
  static constexpr const char* kTitle = "Rooftop Race";

  // The window, or null with one line saying why not: no display, or no OpenGL 3.3.
  static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string& whyNot);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_GLContext context() const { return context_; }
  // The drawable area in pixels.
  int width() const;
  int height() const;
  bool fullscreen() const;
  void setFullscreen(bool on);
  void resize(int width, int height);
  // The window's own size (not fullscreen), for the settings file.
  WindowSettings settings() const;
  // The framebuffer a frame is drawn into, of the drawable's size: the window's own (0), or on
  // SDL's offscreen driver, whose surface keeps the size the window was opened at, one of ours
  // that follows the window's size, multisampled like the window would be.
  GLuint framebuffer();
  // A framebuffer holding the frame drawn so far, one sample a pixel, to read it back from.
  GLuint framebufferToRead();
  void swap();

 private:
  DesktopWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  int samples_ = 0;  // of the window's own buffer
  GLuint frameFbo_ = 0, frameColor_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  int windowedWidth_ = WindowSettings::kDefaultWidth;
  int windowedHeight_ = WindowSettings::kDefaultHeight;
};

}  // namespace platform::desktop
