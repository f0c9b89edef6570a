#pragma once
// The input axes the game reads, fed from the window's events: "Horizontal" (A and D) and
// "Vertical" (W and S) from the keys held, -1, 0 or 1 (the arrow keys push the demo's box, so
// they stay out of the character's axes); "Mouse X" and "Mouse Y" from how far the mouse (or a
// finger dragged on a touch screen) moved during this frame's input, 0.1 a pixel, up and right
// positive, within -1..1. The same in the browser, which runs this backend.
#include "platform/core/input.h"

namespace platform::desktop {

class InputAxes {
 public:
  static constexpr float kPerPixel = 0.1f;

  // Before the frame's events: no movement yet.
  void beginPoll() { dx_ = dy_ = 0; }
  // Movement in pixels, y down as the window counts it.
  void moved(float dx, float dy) {
    dx_ += dx;
    dy_ += dy;
  }
  // After the frame's events, the keys already set in `input`.
  void write(Input& input) const;

 private:
  float dx_ = 0, dy_ = 0;
};

}  // namespace platform::desktop
