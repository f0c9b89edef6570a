#pragma once
// The hook through which the interface (the scene's canvases) is drawn over the 3D view. The
// desktop backend owns one drawer for the window's life:
// - handleEvent() gets every SDL event of the window first, before the engine's input does;
//   returning true keeps the event from the game (the interface used it).
// - draw() comes every frame after the 3D view was presented into the window's back buffer
//   and before the buffer is shown (and before a screenshot reads it). The GL context is
//   current; the drawer leaves no GL state the 3D view relies on: the next frame sets its own.
//   `width` and `height` are the drawable size in pixels.
// All calls come on the main thread.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>

namespace platform {
class Engine;
class RenderTexture;
}  // namespace platform

namespace platform::desktop {

class InterfaceDrawer {
 public:
  virtual ~InterfaceDrawer() = default;
  virtual bool handleEvent(const SDL_Event& event) = 0;
  virtual void draw(Engine& engine, int width, int height) = 0;
  // Where the cameras' pictures that interface pictures show are found: the GL texture (sRGB)
  // of a picture as last drawn, or 0.
  virtual void setPictures(std::function<unsigned(const RenderTexture&)> lookup) = 0;
};

// The interface drawer of the window, made once the window and its GL context exist; null
// draws no interface. Defined in interface_factory.cpp.
std::unique_ptr<InterfaceDrawer> makeInterfaceDrawer(SDL_Window* window, SDL_GLContext context);

}  // namespace platform::desktop
