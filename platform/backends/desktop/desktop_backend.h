#pragma once
// The desktop: an SDL window with OpenGL drawing, keyboard, mouse and touch input, the
// interface drawer, sound, screenshots and remembered window settings. Inside the backend (and
// its tests) only: the program sees it through desktop.h.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/backends/desktop/desktop.h"
#include "platform/backends/desktop/desktop_window.h"
#include "platform/backends/desktop/gl_device.h"
#include "platform/backends/desktop/input_axes.h"
#include "platform/backends/desktop/interface_drawer.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/core/backend.h"
#include "platform/rendering/camera_renderer.h"
#include "platform/settings/quality_probe.h"

namespace platform::desktop {

class SoundOutput;

class DesktopBackend : public Desktop {
 public:
  // The longest frame: a stall (a dragged window, a slow disk) runs at most this much game time.
  static constexpr float kLongestFrame = 0.1f;
  // How long a frame waits while the window is hidden or minimised (nothing to draw, no screen
  // to wait for: the frames would spin).
  static constexpr unsigned kHiddenWaitMs = 50;
  // In the browser, a gap this long between frames means the page was hidden (no frames run).
  static constexpr float kAwayGap = 0.5f;
  // In the browser, the canvas's pixels at most: about a 1080 x 1920 screen; a denser screen
  // draws fewer pixels than it has, scaled up by the browser.
  static constexpr double kBrowserMostPixels = 1080.0 * 1920.0;
  // A left click this soon after a finger lifted, this near to it (a share of the screen's
  // shorter side), is the browser's copy of the tap, not a click of its own.
  static constexpr Uint32 kTapCopyMs = 1000;
  static constexpr float kTapCopyDistance = 0.03f;

  // The backend, or null with one line in `whyNot` (no display, no OpenGL 3.3).
  static std::unique_ptr<DesktopBackend> open(const DesktopOptions& options, std::string& whyNot);
  ~DesktopBackend() override;

  float frameDuration() override;
  void pollInput(Input& input) override;
  void draw(Engine& engine) override;
  RenderDevice& renderDevice() override { return device_; }
  bool closeRequested() const override { return closeRequested_; }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  std::string name() const override { return "desktop"; }

  DesktopWindow& window() { return *window_; }
  // Keeps a copy of every frame's picture from now on (tests).
  void keepFrames(bool keep) { keepFrames_ = keep; }
  const Pixels& lastFrame() const { return lastFrame_; }
  int drawCallsLastFrame() const { return drawCallsLastFrame_; }
  // Set when --screenshot could not be written: the reason.
  const std::string& screenshotError() const override { return screenshotError_; }
  SoundOutput* sound() { return sound_.get(); }

 private:
  DesktopBackend(const DesktopOptions& options, std::unique_ptr<DesktopWindow> window);
  void handleKey(const SDL_KeyboardEvent& key, Input& input);
  void handleWindowEvent(const SDL_WindowEvent& event, Input& input);
  void followSettings(Engine& engine);
  void measureGraphics(Engine& engine);
  std::pair<float, float> toDrawable(int x, int y) const;
  // False for an event that is no input: a second finger, a tap's copied mouse click.
  bool takesTouch(const SDL_Event& e);
  void saveSettings();
  void writeScreenshot(const std::string& path, bool closeAfter);

  DesktopOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  GlDevice device_;
  CameraRenderer renderer_;
  std::unique_ptr<InterfaceDrawer> interface_;
  std::unique_ptr<SoundOutput> sound_;
  InputAxes axes_;
  Engine* engine_ = nullptr;  // the engine of the last frame drawn (for its log)
  unsigned long long lastTick_ = 0;
  float lastFrameSeconds_ = 0;  // real time, before the longest frame holds it
  unsigned settingsRevision_ = ~0u;
  QualityProbe probe_;
  int width_ = 0, height_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  bool closeRequested_ = false;
  bool hidden_ = false;               // hidden or minimised: nothing to draw
  bool screenshotRequested_ = false;  // F12
  bool screenshotWritten_ = false;
  std::string screenshotError_;
  bool keepFrames_ = false;
  bool firstFrameShown_ = false;
  std::optional<SDL_FingerID> finger_;  // the finger that is the pointer, while it is down
  struct Tap {
    Uint32 ticks;  // when the finger lifted
    float x, y;    // where, in drawable pixels
  };
  std::optional<Tap> lastTap_;
  Pixels lastFrame_;
  int drawCallsLastFrame_ = 0;
};

}  // namespace platform::desktop
