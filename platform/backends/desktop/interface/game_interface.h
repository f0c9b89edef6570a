#pragma once
// The interface drawer of the desktop window: every frame the scene's canvases, the labels in
// the world, the stand-in video overlay and, after F1, the designers' inspector, drawn with
// Dear ImGui's draw lists over the 3D view. Pointer presses go to the topmost button under them
// (or to the video overlay while one is shown).
#include <SDL2/SDL.h>

#include <memory>

#include "platform/backends/desktop/interface/inspector.h"
#include "platform/backends/desktop/interface/interface_resources.h"
#include "platform/backends/desktop/interface_drawer.h"
#include "platform/ui/pointer_target.h"

struct ImGuiContext;

namespace platform {
class AdOverlay;
}

namespace platform::desktop {

class GameInterface : public InterfaceDrawer {
 public:
  GameInterface(SDL_Window* window, SDL_GLContext context);
  ~GameInterface() override;

  bool handleEvent(const SDL_Event& event) override;
  void draw(Engine& engine, int width, int height) override;
  void setPictures(PictureLookup lookup) override { resources_.picture = std::move(lookup); }

 private:
  // Pointer events in drawable pixels; true when the interface used them.
  bool pointerDown(const Vec2& at);
  bool pointerUp(const Vec2& at);
  Vec2 toPixels(int windowX, int windowY) const;

  SDL_Window* window_;
  ImGuiContext* imgui_ = nullptr;
  InterfaceResources resources_;
  Inspector inspector_;
  PointerPress press_;
  Engine* engine_ = nullptr;  // the engine of the last frame drawn
  AdOverlay* ads_ = nullptr;  // the ad service's, when its videos are drawn here
  Vec2 screen_;
  Vec2 pointer_;
  bool pointerOver_ = false;
  bool videoPressed_ = false;  // the press went down on the video overlay
};

}  // namespace platform::desktop
