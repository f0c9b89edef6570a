#pragma once
// What the engine needs of the machine it runs on: the frame pace, input and drawing.

namespace platform {

class Engine;
class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  // Unscaled seconds the next frame lasts (headless: a fixed 1/60).
  virtual float frameDuration() = 0;
  // Start of a frame: read the window's events into the input state.
  virtual void pollInput(Input& input) = 0;
  // Drawing phase: cameras, then their screen effects.
  virtual void draw(Engine& engine) = 0;
  // The screen's size in pixels, where the interface is laid out and the pointer points
  // (headless: 1080 x 1920, a phone held upright).
  virtual int screenWidth() const { return 1080; }
  virtual int screenHeight() const { return 1920; }
  // The window was closed.
  virtual bool closeRequested() const { return false; }
};

}  // namespace platform
