#include "platform/backends/desktop/desktop_backend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/backends/desktop/browser_page.h"
#include "platform/backends/desktop/sound_output.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/screen_cover.h"

namespace platform::desktop {

namespace {

// An empty result means there is nowhere to keep settings, and saveSettings relies on that.
std::string settingsPath(const DesktopOptions& o) {
  return o.dataDir.empty() ? std::string()
                           : (std::filesystem::path(o.dataDir) / WindowSettings::kFile).string();
}

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::open(const DesktopOptions& options,
                                                     std::string& whyNot) {
  WindowSettings settings;
  if (!options.dataDir.empty()) {
    std::string notice;
    settings = WindowSettings::load(settingsPath(options), &notice);
    if (!notice.empty()) std::cerr << "rooftop: " << notice << '\n';
  }
  std::unique_ptr<DesktopWindow> window = DesktopWindow::open(settings, whyNot);
  if (!window) return nullptr;
  std::unique_ptr<DesktopBackend> backend(new DesktopBackend(options, std::move(window)));
  std::string error;
  if (!backend->device_.init(error)) {
    whyNot = "no OpenGL 3.3 drawing (" + error + ")";
    return nullptr;
  }
  backend->interface_ =
      makeInterfaceDrawer(backend->window_->window(), backend->window_->context());
  if (backend->interface_)
    backend->interface_->setPictures([device = &backend->device_](const RenderTexture& picture) {
      return device->interfaceTexture(picture);
    });
  if (options.sound) backend->sound_ = SoundOutput::open(options.assetsDir);
  return backend;
}

// The size is taken here so that screenWidth and screenHeight are valid before the first
// pollInput. It must be read from `window_`, as the parameter has been moved from.
DesktopBackend::DesktopBackend(const DesktopOptions& options, std::unique_ptr<DesktopWindow> window)
    : options_(options), window_(std::move(window)), device_(options.assetsDir) {
  width_ = window_->width();
  height_ = window_->height();
}

// Settings are saved first, while the window can still be asked for them. After the body, members
// go in reverse order of declaration, so `device_` is destroyed before `window_`. Keep that order
// in the class.
DesktopBackend::~DesktopBackend() {
  saveSettings();
  // GL objects go while the context is still current; the window goes last.
  interface_.reset();
  sound_.reset();
}

void DesktopBackend::saveSettings() {
  const std::string path = settingsPath(options_);
  // A run that writes a screenshot file leaves the remembered window settings as they were.
  if (path.empty() || options_.screenshotFile) return;
  if (!window_->settings().save(path))
    std::cerr << "rooftop: the window settings cannot be written to \"" << path << "\"\n";
}

float DesktopBackend::frameDuration() {
  if (options_.fixedFrameDuration > 0) return options_.fixedFrameDuration;
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  const float dt = lastTick_ ? static_cast<float>(static_cast<double>(now - lastTick_) / perSecond)
                             : 1.0f / 60.0f;
  lastTick_ = now;
  lastFrameSeconds_ = dt;
#ifdef __EMSCRIPTEN__
  // The browser draws no frames while the page is hidden: the game goes on where it was, as if
  // from the frame before.
  if (dt > kAwayGap) return 1.0f / 60.0f;
#endif
  if (dt > kLongestFrame) return kLongestFrame;
  return dt > 0 ? dt : 1.0f / 1000.0f;
}

void DesktopBackend::handleKey(const SDL_KeyboardEvent& key, Input& input) {
  const bool down = key.type == SDL_KEYDOWN;
  if (down && !key.repeat) {
    switch (key.keysym.sym) {
      case SDLK_F11:
        window_->setFullscreen(!window_->fullscreen());
        saveSettings();
        return;
#ifdef __EMSCRIPTEN__
      // A page is left by the browser, not by a key; the browser takes its own screenshots.
      case SDLK_ESCAPE:
      case SDLK_F12:
        return;
#else
      case SDLK_F12:
        screenshotRequested_ = true;
        return;
#endif
      case SDLK_m:
        // The settings' sound switch, kept for the next run like the panel's.
        if (engine_ && engine_->hasSettings())
          engine_->settings().change([](PlayerSettings& s) { s.sound = !s.sound; });
        return;
      default:
        break;
    }
  }
  static const std::pair<SDL_Keycode, Key> keys[] = {{SDLK_ESCAPE, Key::Escape},
                                                     {SDLK_SPACE, Key::Space},
                                                     {SDLK_w, Key::W},
                                                     {SDLK_a, Key::A},
                                                     {SDLK_s, Key::S},
                                                     {SDLK_d, Key::D},
                                                     {SDLK_e, Key::E},
                                                     {SDLK_q, Key::Q},
                                                     {SDLK_LSHIFT, Key::LeftShift},
                                                     {SDLK_UP, Key::UpArrow},
                                                     {SDLK_DOWN, Key::DownArrow},
                                                     {SDLK_LEFT, Key::LeftArrow},
                                                     {SDLK_RIGHT, Key::RightArrow},
                                                     {SDLK_RETURN, Key::Return},
                                                     {SDLK_KP_ENTER, Key::Return}};
  for (const auto& [sym, k] : keys)
    if (sym == key.keysym.sym) input.setKey(k, down);
}

// Focus gone, hidden or minimised: the game may pause. A page that is hidden arrives as a
// hidden window, and while the window cannot be seen nothing is drawn.
void DesktopBackend::handleWindowEvent(const SDL_WindowEvent& event, Input& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.loseFocus();
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      input.loseFocus();
      hidden_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED:
      hidden_ = false;
      break;
    default:
      break;
  }
}

// Mouse positions come in window units; on a high-density display the drawable has more pixels.
std::pair<float, float> DesktopBackend::toDrawable(int x, int y) const {
  // Starting at 1 and testing for zero below keeps the division valid. With a window 800 units
  // wide and a drawable of 1600 pixels, x = 100 becomes 200.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_->window(), &ww, &wh);
  return {
      static_cast<float>(x) * static_cast<float>(width_) / static_cast<float>(ww > 0 ? ww : 1),
      static_cast<float>(y) * static_cast<float>(height_) / static_cast<float>(wh > 0 ? wh : 1)};
}

// The first finger down is the pointer until it lifts: other fingers press and move nothing.
// A browser may follow a tap with a mouse click of its own, soon after and where the finger
// lifted: that click is the same tap, and goes nowhere either.
bool DesktopBackend::takesTouch(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      if (finger_ && *finger_ != e.tfinger.fingerId) return false;
      finger_ = e.tfinger.fingerId;
      return true;
    case SDL_FINGERMOTION:
      return finger_ && *finger_ == e.tfinger.fingerId;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
      finger_.reset();
      lastTap_ = Tap{e.tfinger.timestamp, e.tfinger.x * static_cast<float>(width_),
                     e.tfinger.y * static_cast<float>(height_)};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!lastTap_ || e.button.which == SDL_TOUCH_MOUSEID ||
          e.button.timestamp - lastTap_->ticks > kTapCopyMs)
        return true;
      const auto [x, y] = toDrawable(e.button.x, e.button.y);
      const float near = kTapCopyDistance * static_cast<float>(std::min(width_, height_));
      return std::abs(x - lastTap_->x) > near || std::abs(y - lastTap_->y) > near;
    }
    default:
      return true;
  }
}

void DesktopBackend::pollInput(Input& input) {
  axes_.beginPoll();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    if (!takesTouch(e)) continue;
    if (interface_ && interface_->handleEvent(e)) continue;
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        handleKey(e.key, input);
        break;
      case SDL_WINDOWEVENT:
        handleWindowEvent(e.window, input);
        break;
      // The mouse and the first finger are pointer 0; positions in drawable pixels.
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          const auto [x, y] = toDrawable(e.motion.x, e.motion.y);
          input.movePointer(0, x, y);
          axes_.moved(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          const auto [x, y] = toDrawable(e.button.x, e.button.y);
          if (e.type == SDL_MOUSEBUTTONDOWN)
            input.pressPointer(0, x, y);
          else
            input.releasePointer(0, x, y);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const float x = e.tfinger.x * static_cast<float>(width_);
        const float y = e.tfinger.y * static_cast<float>(height_);
        if (e.type == SDL_FINGERDOWN)
          input.pressPointer(0, x, y);
        else if (e.type == SDL_FINGERUP)
          input.releasePointer(0, x, y);
        else
          input.movePointer(0, x, y);
        if (e.type == SDL_FINGERMOTION)
          axes_.moved(e.tfinger.dx * static_cast<float>(width_),
                      e.tfinger.dy * static_cast<float>(height_));
        break;
      }
      default:
        break;
    }
  }
  axes_.write(input);
#ifdef __EMSCRIPTEN__
  pageFitCanvas(width_, height_, kBrowserMostPixels);
#endif
  width_ = window_->width();
  height_ = window_->height();
}

void DesktopBackend::followSettings(Engine& engine) {
  if (!engine.hasSettings() || engine.settings().revision() == settingsRevision_) return;
  settingsRevision_ = engine.settings().revision();
  renderer_.setGraphics(engine.settings().graphics());
}

// The automatic quality, once per machine: the race's frames at the high quality in real time
// (not the fixed frames of scripts and screenshots) decide it, and the settings keep it.
void DesktopBackend::measureGraphics(Engine& engine) {
  if (!engine.hasSettings() || options_.fixedFrameDuration > 0 || renderer_.camerasDrawn() == 0)
    return;
  Settings& settings = engine.settings();
  const PlayerSettings& chosen = settings.values();
  if (chosen.graphics != GraphicsQuality::Auto || chosen.measuredGraphics != GraphicsQuality::Auto)
    return;
  if (std::optional<GraphicsQuality> measured = probe_.frame(lastFrameSeconds_)) {
    if (!settings.change([&](PlayerSettings& s) { s.measuredGraphics = *measured; }))
      std::cerr << "rooftop: " << settings.lastError() << '\n';
    engine.log().write("graphics: the race's frames took " +
                       std::to_string(probe_.meanSeconds() * 1000) +
                       " ms; the automatic quality is " + std::string(qualityName(*measured)));
  }
}

// With `closeAfter` the outcome is kept in fields for the caller to query, otherwise it goes to
// the error stream. The log gets the line in both cases once an engine has been drawn.
void DesktopBackend::writeScreenshot(const std::string& path, bool closeAfter) {
  std::string error;
  const Pixels pixels = readBackBuffer(window_->framebufferToRead(), width_, height_);
  const bool ok = writePng(path, pixels, error);
  std::string line = ok ? "screenshot written to \"" + path + "\""
                        : "the screenshot cannot be written to \"" + path + "\": " + error;
  if (engine_) engine_->log().write(line);
  if (closeAfter) {
    screenshotWritten_ = ok;
    if (!ok) screenshotError_ = line;
  } else {
    std::cerr << "rooftop: " << line << '\n';
  }
}

void DesktopBackend::draw(Engine& engine) {
  engine_ = &engine;
  if (hidden_ && !options_.screenshotFile) {
    // Nobody can see the window: no picture is made, and the frame waits instead of spinning,
    // paused or not (a browser stops calling frames of a hidden page by itself).
    drawCallsLastFrame_ = 0;
    if (sound_) sound_->update(engine);
#ifndef __EMSCRIPTEN__
    SDL_Delay(kHiddenWaitMs);
#endif
    return;
  }
  if (width_ != pictureWidth_ || height_ != pictureHeight_) {
    pictureWidth_ = width_;
    pictureHeight_ = height_;
    renderer_.setPictureSize(width_, height_);
  }
  followSettings(engine);
  device_.setLog(&engine.log());
  const GLuint screen = window_->framebuffer();
  device_.setScreen(screen, width_, height_);
  device_.resetDrawCalls();
  // Under a full-screen panel the race is not drawn at all; the panel's previews still are.
  renderer_.render(
      engine, device_,
      screenCovered(engine, {static_cast<float>(width_), static_cast<float>(height_)}));
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, width_, height_);
  if (renderer_.camerasDrawn() == 0) {
    glClearColor(0.03f, 0.04f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (interface_) interface_->draw(engine, width_, height_);
  drawCallsLastFrame_ = device_.drawCalls();
  measureGraphics(engine);
  if (sound_) sound_->update(engine);

  if (keepFrames_) lastFrame_ = readBackBuffer(window_->framebufferToRead(), width_, height_);
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    if (options_.dataDir.empty())
      std::cerr << "rooftop: there is no data folder for screenshots\n";
    else
      writeScreenshot(screenshotPath(options_.dataDir), false);
  }
  if (options_.screenshotFile && !screenshotWritten_ && screenshotError_.empty() &&
      engine.time().unscaledTime() + 1e-6 >= options_.screenshotAfter) {
    writeScreenshot(*options_.screenshotFile, true);
    closeRequested_ = true;
  }
  window_->swap();
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    pageShowGame();
  }
}

}  // namespace platform::desktop
