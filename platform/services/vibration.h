#pragma once
// The phone's vibration: a short buzz on a win, a loss and an opened box, where the device has
// one and the player left it on (the settings). The browser's is navigator.vibrate; the desktop
// and headless runs have none.
#include <vector>

namespace platform {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual bool available() const = 0;
  // One pulse of that many milliseconds; nothing where there is no vibration.
  virtual void vibrate(int milliseconds) = 0;
};

// No vibration, with what was asked of it kept for tests; `present` makes it a device that has
// one.
class LocalVibration final : public Vibration {
 public:
  bool present = false;
  std::vector<int> pulses;  // every pulse asked for while present

  bool available() const override { return present; }
  void vibrate(int milliseconds) override {
    if (present) pulses.push_back(milliseconds);
  }
};

}  // namespace platform
