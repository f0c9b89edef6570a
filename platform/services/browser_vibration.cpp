/*
 * Asks the page once, in the constructor, whether it can vibrate, and passes later pulses on only
 * after a yes. Builds without Emscripten get stubs that answer no, so vibrate() does nothing
 * there.
 */
#include "platform/services/browser_vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
EM_JS(int, pageCanVibrate, (), {
  if (typeof navigator == "undefined" || typeof navigator.vibrate != "function") return 0;
  return navigator.maxTouchPoints > 0 ? 1 : 0;
});
EM_JS(void, pageVibrate, (int milliseconds), {
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
#else
int pageCanVibrate() {
  return 0;
}
void pageVibrate(int) {}
#endif

}  // namespace

BrowserVibration::BrowserVibration() : available_(pageCanVibrate() != 0) {}

void BrowserVibration::vibrate(int milliseconds) {
  if (available_ && milliseconds > 0) pageVibrate(milliseconds);
}

}  // namespace platform
