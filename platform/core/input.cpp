/*
 * Stores axis values by name and a fixed set of pointers, written by the backend and read through
 * the getters. Pointer press and release marks gather until Input::beginFrame clears them.
 */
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

const Pointer& Input::pointer(int i) const {
  static const Pointer unused;
  return i >= 0 && i < kPointers ? pointers_[static_cast<size_t>(i)] : unused;
}

void Input::movePointer(int i, float x, float y) {
  if (i < 0 || i >= kPointers) return;
  pointers_[static_cast<size_t>(i)].x = x;
  pointers_[static_cast<size_t>(i)].y = y;
}

void Input::pressPointer(int i, float x, float y) {
  if (i < 0 || i >= kPointers) return;
  Pointer& p = pointers_[static_cast<size_t>(i)];
  // Keeps an earlier release, so lifting and pressing again within one frame shows both marks.
  p = {x, y, true, true, p.released};
}

void Input::releasePointer(int i, float x, float y) {
  if (i < 0 || i >= kPointers) return;
  Pointer& p = pointers_[static_cast<size_t>(i)];
  // Keeps the press: a tap that starts and ends in one frame reads pressed and released, but not
  // held.
  p = {x, y, false, p.pressed, true};
}

}  // namespace platform
