#include "platform/core/input.h"

#include <utility>

namespace platform {

float Input::getAxisRaw(std::string_view axis) const {
  for (const auto& [name, value] : axes_)
    if (name == axis) return value;
  return 0;
}

void Input::setAxis(std::string_view axis, float value) {
  for (auto& [name, v] : axes_)
    if (name == axis) {
      v = value;
      return;
    }
  axes_.emplace_back(std::string(axis), value);
}

bool Input::keyFromName(std::string_view name, Key& out) {
  static const std::pair<std::string_view, Key> names[] = {{"escape", Key::Escape},
                                                           {"space", Key::Space},
                                                           {"w", Key::W},
                                                           {"a", Key::A},
                                                           {"s", Key::S},
                                                           {"d", Key::D},
                                                           {"e", Key::E},
                                                           {"q", Key::Q},
                                                           {"left shift", Key::LeftShift},
                                                           {"up", Key::UpArrow},
                                                           {"down", Key::DownArrow},
                                                           {"left", Key::LeftArrow},
                                                           {"right", Key::RightArrow},
                                                           {"return", Key::Return}};
  for (const auto& [n, k] : names)
    if (n == name) {
      out = k;
      return true;
    }
  return false;
}

}  // namespace platform
