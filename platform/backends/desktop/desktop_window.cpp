/*
 * Opens the window and its OpenGL context, and gives the backend a framebuffer to draw each frame
 * into and one to read it back from. open() either hands over a finished window or undoes its work
 * and leaves a reason. On a visible window, frames go to framebuffer 0; on the offscreen driver
 * they go to a framebuffer made here, remade when the drawable size changes. A frame calls
 * framebuffer() first, draws, then calls framebufferToRead() if the picture is wanted. The last
 * windowed size is kept aside so that settings() can report it during fullscreen.
 */
#include "platform/backends/desktop/desktop_window.h"

#include "platform/backends/desktop/gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::desktop {

namespace {

// An empty variable counts as unset.
bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL falls back to its offscreen driver when nothing else works; a window nobody can see is
// no window, unless the offscreen driver was asked for (tests and screenshots).
bool offscreenAsked() {
  const char* v = std::getenv("SDL_VIDEODRIVER");
  return v && std::strcmp(v, "offscreen") == 0;
}

// The default portrait window, smaller when the display is smaller.
void fitToDisplay(int& width, int& height) {
  // Keeps the shape while shrinking to nine tenths of the usable height: 1080 x 1920 on a display
  // with 1080 usable rows gets room = 972 and becomes 546 x 972, unless kSmallest is wider. The
  // size stays as it is if SDL cannot tell the bounds.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  const int room = usable.h * 9 / 10;
  if (height <= room) return;
  width = std::max(WindowSettings::kSmallest, width * room / height);
  height = room;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings,
                                                   std::string& whyNot) {
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    whyNot = "no display";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0 && !offscreenAsked()) {
    // No DesktopWindow exists yet whose destructor would shut the video subsystem down, so it is
    // done by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    whyNot = "no display";
    return nullptr;
  }
  // From here on each early return destroys w, and its destructor releases whatever was made so
  // far, the video subsystem included.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow);
  int width = settings.width, height = settings.height;
  // The offscreen driver's display is a made-up one: its pictures keep the size asked for.
  if (!settings.remembered && !offscreenAsked()) fitToDisplay(width, height);
  w->windowedWidth_ = width;
  w->windowedHeight_ = height;

#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // 4x multisampling where offered; the camera's own picture is multisampled either way.
  for (int samples : {4, 0}) {
    // SDL reads these attributes when it creates the window, so a window whose context fails is
    // destroyed and a new one made for the try without multisampling.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
#ifdef __EMSCRIPTEN__
    // The canvas follows the page; its pixel ratio is the backend's choice (pageFitCanvas).
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) continue;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->window_ || !w->context_) {
    whyNot = std::string("no OpenGL 3.3 (") + SDL_GetError() + ")";
    return nullptr;
  }
#ifndef __EMSCRIPTEN__
  // epoxy gives ten times the major version plus the minor, so 3.3 is 33. It asks the current
  // context, which SDL_GL_CreateContext has just set.
  if (epoxy_gl_version() < 33) {
    whyNot = "no OpenGL 3.3 (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10) + ")";
    return nullptr;
  }
#endif
  SDL_GL_SetSwapInterval(1);
  w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
  // The count actually granted, which may differ from the one asked for; framebuffer() uses it for
  // its own buffer.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &w->samples_);
  SDL_SetWindowMinimumSize(w->window_, WindowSettings::kSmallest, WindowSettings::kSmallest);
  return w;
}

// The framebuffers go first because deleting them needs the context, and the context goes before
// its window. The last call pairs with SDL_InitSubSystem in open().
DesktopWindow::~DesktopWindow() {
  if (frameFbo_) {
    glDeleteFramebuffers(1, &frameFbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &frameColor_);
    glDeleteRenderbuffers(1, &resolveColor_);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In the browser the drawable is the canvas, whose size the backend sets itself.
int DesktopWindow::width() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
  return w;
}

int DesktopWindow::height() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
  return h;
}

bool DesktopWindow::fullscreen() const {
  // The desktop flag includes the bit of plain fullscreen, so either kind counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::setFullscreen(bool on) {
  // Only the step from windowed to fullscreen records the size: a second call with true would
  // otherwise store the fullscreen size as the windowed one.
  if (on && !fullscreen()) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
}

WindowSettings DesktopWindow::settings() const {
  WindowSettings s;
  s.fullscreen = fullscreen();
  if (s.fullscreen) {
    s.width = windowedWidth_;
    s.height = windowedHeight_;
  } else {
    SDL_GetWindowSize(window_, &s.width, &s.height);
  }
  return s;
}

GLuint DesktopWindow::framebuffer() {
  if (!offscreen_) return 0;
  // A framebuffer with a zero side is incomplete, hence at least 1 x 1.
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  if (frameFbo_ && w == frameWidth_ && h == frameHeight_) return frameFbo_;
  if (!frameFbo_) {
    glGenFramebuffers(1, &frameFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &frameColor_);
    glGenRenderbuffers(1, &resolveColor_);
  }
  // The names are kept across sizes; only their storage is given anew below.
  frameWidth_ = w;
  frameHeight_ = h;
  glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
  // Zero samples means an ordinary buffer; a count of 1 is treated the same, matching the test in
  // framebufferToRead().
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return frameFbo_;
}

// Pixels cannot be read straight from a multisampled framebuffer, so the blit first averages the
// samples into resolveFbo_. That is a copy of the moment: anything drawn later needs another call.
// With one sample or none the drawn framebuffer itself is returned.
GLuint DesktopWindow::framebufferToRead() {
  if (!offscreen_ || !frameFbo_) return 0;
  if (samples_ <= 1) return frameFbo_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return resolveFbo_;
}

void DesktopWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace platform::desktop
