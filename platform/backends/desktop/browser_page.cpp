/*
 * Calls the page's JavaScript and sizes its canvas under Emscripten; other builds get empty
 * versions, so callers need no #ifdef.
 */
#include "platform/backends/desktop/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#endif

namespace platform::desktop {

#ifdef __EMSCRIPTEN__

void pageShowGame() {
  // `typeof` lets a page without this function load without an error.
  EM_ASM({
    if (typeof rooftopStarted == "function") rooftopStarted();
  });
}

void pageSyncSaves() {
  EM_ASM({
    if (typeof rooftop != "undefined") rooftop.syncSaves();
  });
}

bool pageFitCanvas(int& width, int& height, double maxPixels) {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  cssWidth = std::max(cssWidth, 1.0);
  cssHeight = std::max(cssHeight, 1.0);
  double ratio = emscripten_get_device_pixel_ratio();
  // For 1000 by 500 at ratio 3 and 2,000,000 pixels, the cap is sqrt(4) = 2, giving 2000 by 1000.
  ratio = std::min(ratio, std::sqrt(maxPixels / (cssWidth * cssHeight)));
  // Applied last, so this floor wins over `maxPixels`.
  ratio = std::max(ratio, 0.5);
  width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now = 0, nowHeight = 0;
  emscripten_get_canvas_element_size("#canvas", &now, &nowHeight);
  // Setting a canvas's size clears it, even to the same size.
  if (now != width || nowHeight != height)
    emscripten_set_canvas_element_size("#canvas", width, height);
  return true;
}

#else

void pageShowGame() {}
void pageSyncSaves() {}
bool pageFitCanvas(int&, int&, double) {
  return false;
}

#endif

}  // namespace platform::desktop
