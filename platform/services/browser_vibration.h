#pragma once
// The phone's vibration in the browser build: navigator.vibrate, where the page has it and the
// screen is a touch screen (desktop browsers answer vibrate() with no motor to run).
#include "platform/services/vibration.h"

namespace platform {

class BrowserVibration final : public Vibration {
 public:
  // Asks the page once, as the game starts; outside a browser there is none.
  BrowserVibration();

  bool available() const override { return available_; }
  // One pulse; a pulse the browser refuses (no tap yet on the page) is let go quietly.
  void vibrate(int milliseconds) override;

 private:
  bool available_ = false;
};

}  // namespace platform
