#pragma once
// What the engine needs of the machine it runs on: the frame pace, input and drawing.
//
// The contract every backend keeps:
// - Ownership and lifetime: the program owns the backend and makes it before the engine; the
//   backend outlives the engine (the engine holds a reference, never ownership).
// - Thread: every call comes from the main thread, the one that runs Engine::frame.
// - Frame order: frameDuration() and pollInput() come first in each frame (input is read at the
//   start of the frame, before any hook sees it); draw() comes after the late-frame hooks and
//   before the end-of-frame removals; closeRequested() is asked at the very end of the frame.
// - draw() changes no scene state: it reads transforms, components and materials, runs the
//   cameras' screen effects (which draw pictures, not objects) and shows the result.
// - Sizes are in pixels of the window's drawable area (headless: a fixed picture size).
#include <string>

namespace platform {

class Engine;
class Input;
class RenderDevice;

class Backend {
 public:
  virtual ~Backend() = default;
  // Unscaled seconds the next frame lasts (headless: a fixed 1/60; a window: the real time
  // since the last frame, clamped so that a stall does not run hundreds of physics steps).
  virtual float frameDuration() = 0;
  // Start of a frame: read the window's events into the input state.
  virtual void pollInput(Input& input) = 0;
  // Drawing phase: cameras, then their screen effects, then the picture is shown.
  virtual void draw(Engine& engine) = 0;
  // The screen's size in pixels, where the interface is laid out and the pointer points
  // (headless: 1080 x 1920, a phone held upright).
  virtual int screenWidth() const { return 1080; }
  virtual int screenHeight() const { return 1920; }
  // The device drawing goes through (headless: a recorder that draws nothing).
  virtual RenderDevice& renderDevice() = 0;
  // The window was closed.
  virtual bool closeRequested() const { return false; }
  // Someone looks at the pictures drawn (false: headless play and simulation, where what only a
  // picture would show, such as the pose of a character's rig, need not be worked out).
  virtual bool showsPictures() const { return true; }
  // Short name for messages ("headless", "desktop").
  virtual std::string name() const = 0;
};

}  // namespace platform
