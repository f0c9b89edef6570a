#pragma once
// Keyboard and axis state as the backend last reported it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Key {
  Escape,
  Space,
  W,
  A,
  S,
  D,
  E,
  Q,
  LeftShift,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Return,
  Count
};

class Input {
 public:
  bool getKey(Key k) const { return held_[index(k)]; }
  bool getKeyDown(Key k) const { return held_[index(k)] && !heldBefore_[index(k)]; }
  // Raw axis value in -1..1 ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when unknown.
  float getAxisRaw(std::string_view axis) const;

  // Backend side.
  void setKey(Key k, bool held) { held_[index(k)] = held; }
  void setAxis(std::string_view axis, float value);
  void beginFrame() {
    heldBefore_ = pending_;
    pending_ = held_;
  }
  static bool keyFromName(std::string_view name, Key& out);

 private:
  static size_t index(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> heldBefore_{};
  std::array<bool, static_cast<size_t>(Key::Count)> pending_{};
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace platform
