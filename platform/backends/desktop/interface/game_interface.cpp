/*
 * Runs the interface on its own ImGui context: window events become presses on buttons or on the
 * video overlay, and each frame is painted over whatever the framebuffer holds. Events work with
 * the engine and screen size that the last draw() stored, so before the first draw a press does
 * nothing. Each entry point makes the context current first, because ImGui calls act on the
 * current one.
 */
#include "platform/backends/desktop/interface/game_interface.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/backends/desktop/interface/canvas_drawing.h"
#include "platform/backends/desktop/interface/video_overlay.h"
#include "platform/backends/desktop/interface/world_tag_drawing.h"
#include "platform/core/content_problems.h"
#include "platform/core/engine.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/ad_service.h"

namespace platform::desktop {

GameInterface::GameInterface(SDL_Window* window, SDL_GLContext context) : window_(window) {
  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the inspector's layout is not kept between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  std::string whyNot;
  resources_.fonts.load(whyNot);
  // There is no engine yet, hence no log to pass. A font problem is reported and the interface
  // carries on.
  if (!whyNot.empty()) tellContentProblem(nullptr, whyNot);
  io.FontDefault = resources_.fonts.inspector();
  ImGui_ImplSDL2_InitForOpenGL(window, context);
#ifdef __EMSCRIPTEN__
  // The version line ImGui puts before its own shaders; it has to suit the GL context in use.
  ImGui_ImplOpenGL3_Init("#version 300 es");
#else
  ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
}

// The ad service and the engine may be gone by now (the backend outlives them): neither is
// touched here.
GameInterface::~GameInterface() {
  // The two backends are shut down while their context still exists, in the reverse order of their
  // start.
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imgui_);
}

Vec2 GameInterface::toPixels(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Without a usable size the position is passed on unscaled, which also avoids dividing by zero.
  // Otherwise x 100 in a window 800 wide with 1600 drawable pixels becomes 200.
  if (w <= 0 || h <= 0 || screen_.x <= 0) return {static_cast<float>(x), static_cast<float>(y)};
  return {static_cast<float>(x) * screen_.x / static_cast<float>(w),
          static_cast<float>(y) * screen_.y / static_cast<float>(h)};
}

bool GameInterface::pointerDown(const Vec2& at) {
  pointer_ = at;
  if (!engine_) return false;
  if (ads_ && ads_->showing()) {
    videoPressed_ = true;
    return true;  // the overlay takes every press
  }
  press_.down(*engine_, screen_, at);
  return press_.pressed() != nullptr;
}

bool GameInterface::pointerUp(const Vec2& at) {
  pointer_ = at;
  if (!engine_) return false;
  if (ads_ && ads_->showing()) {
    const StandInVideo& video = *ads_->showing();
    // The video closes only when the press also began on the overlay; letting go of a press made
    // before it appeared does not close it.
    if (videoPressed_ && videoOverlayLayout(video, screen_).closeButton.contains(at))
      ads_->closeVideo();
    videoPressed_ = false;
    // A button still held from before the video came up is let go without a click.
    press_.cancel();
    return true;
  }
  videoPressed_ = false;
  // Read before up() handles the release, so the event counts as used whenever a button was held,
  // even if the pointer has since left it.
  const bool had = press_.pressed() != nullptr;
  press_.up(*engine_, screen_, at);
  return had;
}

bool GameInterface::handleEvent(const SDL_Event& event) {
  ImGui::SetCurrentContext(imgui_);
  // Checked ahead of the inspector's own input, so that F1 can close it even while it has the
  // keyboard. Key repeats are left out, or holding the key would flip it on and off.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
    inspector_.toggle();
    return true;
  }
  if (inspector_.visible()) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys =
        event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    if ((mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard)) return true;
  }
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // SDL also sends mouse events made from touches. They are skipped here and in the button
      // cases, since the finger events below already handle the touch and a tap would count twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      pointer_ = toPixels(event.motion.x, event.motion.y);
      pointerOver_ = true;
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerOver_ = false;
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      return pointerDown(toPixels(event.button.x, event.button.y));
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      return pointerUp(toPixels(event.button.x, event.button.y));
    // Fingers come as fractions of the window; the first finger acts as the mouse does.
    case SDL_FINGERDOWN:
      return pointerDown({event.tfinger.x * screen_.x, event.tfinger.y * screen_.y});
    case SDL_FINGERUP:
      return pointerUp({event.tfinger.x * screen_.x, event.tfinger.y * screen_.y});
    default:
      return false;
  }
}

void GameInterface::draw(Engine& engine, int width, int height) {
  ImGui::SetCurrentContext(imgui_);
  engine_ = &engine;
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
  // Asked again every frame until the ad service offers an overlay, then kept.
  if (!ads_) {
    ads_ = engine.ads().overlay();
    if (ads_) ads_->setOnScreen(true);
  }
  if (resources_.assetsDir.empty()) {
    resources_.assetsDir = engine.assetsDir();
    // The callback holds a reference to this engine, so it may only be called while that engine
    // lives.
    resources_.report = [&engine](const std::string& line) {
      tellContentProblem(&engine.log(), line);
    };
  }
  // The overlay plays on real time, also while the game is paused.
  if (ads_) ads_->advanceVideo(engine.time().unscaledDeltaTime());

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The SDL backend's new frame writes the window's own size into io, so these values must be set
  // after it and before ImGui::NewFrame, which reads them.
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels.
  io.DisplaySize = {screen_.x, screen_.y};
  // Positions are already drawable pixels; a larger scale would enlarge them a second time on
  // high-density screens.
  io.DisplayFramebufferScale = {1, 1};
  ImGui::NewFrame();

  // The background list lies behind ImGui's windows, so the inspector's windows stay on top.
  // Within the list, the order of calls is the order of painting: labels, canvases, then the video
  // over both.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  drawWorldLabels(list, engine, screen_, resources_);
  drawCanvases(list, engine, screen_, PointerLook{pointer_, pointerOver_, press_.pressed()},
               resources_);
  if (ads_ && ads_->showing()) drawVideoOverlay(list, *ads_->showing(), screen_, resources_);
  inspector_.draw(engine, screen_, list);

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform::desktop
