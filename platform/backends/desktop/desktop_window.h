#pragma once
// The SDL window "Rooftop Race" with its OpenGL 3.3 core context (through libepoxy), vsync and
// 4x multisampling where the driver offers them.
#include <SDL2/SDL.h>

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
  void swap();

 private:
  DesktopWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int windowedWidth_ = WindowSettings::kDefaultWidth;
  int windowedHeight_ = WindowSettings::kDefaultHeight;
};

}  // namespace platform::desktop
