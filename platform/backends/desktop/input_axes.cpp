/*
 * Turns held keys and the frame's summed mouse movement into the named axes of Input.
 */
#include "platform/backends/desktop/input_axes.h"

#include <algorithm>

namespace platform::desktop {

namespace {

// Both keys held cancel out to 0.
float keyAxis(const Input& input, Key negative, Key positive) {
  return static_cast<float>(input.getKey(positive)) - static_cast<float>(input.getKey(negative));
}

float mouseAxis(float pixels) {
  // 4 pixels give 0.4; from 10 pixels on the axis stays at 1.
  return std::clamp(pixels * InputAxes::kPerPixel, -1.0f, 1.0f);
}

}  // namespace

void InputAxes::write(Input& input) const {
  input.setAxis("Horizontal", keyAxis(input, Key::A, Key::D));
  input.setAxis("Vertical", keyAxis(input, Key::S, Key::W));
  input.setAxis("Mouse X", mouseAxis(dx_));
  // The window counts y downwards, the axis upwards.
  input.setAxis("Mouse Y", mouseAxis(-dy_));
}

}  // namespace platform::desktop
