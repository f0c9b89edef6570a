#include "apps/desktop_play.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <iostream>
#endif

#include <exception>
#include <ostream>
#include <string>

#include "apps/press_button.h"
#include "platform/backends/desktop/desktop.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace app {

namespace {

// The first button, depth first, that takes the click.
bool pressFirstButton(platform::Engine& engine, const platform::SceneObject& panel) {
  // Return therefore does nothing while the end panel is hidden.
  if (!panel.activeInHierarchy()) return false;
  for (const auto& child : panel.children()) {
    if (!child->activeInHierarchy()) continue;
    // A button that refuses the click does not end the search: its children and then its later
    // siblings are tried.
    if (child->getComponent<platform::Button>() && pressButton(engine, child->path()).empty())
      return true;
    if (pressFirstButton(engine, *child)) return true;
  }
  return false;
}

}  // namespace

void DesktopPlay::pressWithKeys() {
  platform::Input& input = engine_.input();
  if (input.getKeyDown(platform::Key::Space)) {
    if (platform::SceneObject* play = engine_.findPath("Canvas/GamePanel/playeButton"))
      if (play->activeInHierarchy()) pressButton(engine_, play->path());
  }
  if (input.getKeyDown(platform::Key::Return)) {
    if (platform::SceneObject* end = engine_.findPath("Canvas/EndPanel"))
      pressFirstButton(engine_, *end);
  }
}

bool DesktopPlay::frame() {
  if (engine_.quitRequested()) return false;
  engine_.frame();
  pressWithKeys();
  return true;
}

int DesktopPlay::run(std::ostream& err) {
#ifdef __EMSCRIPTEN__
  // The browser calls one frame at each of its animation frames; this never returns, and what
  // the caller holds stays alive for the page's life. A frame that throws (a save the storage
  // refused) ends the loop with one line on the console.
  (void)err;
  emscripten_set_main_loop_arg(
      [](void* play) {
        try {
          if (!static_cast<DesktopPlay*>(play)->frame()) emscripten_cancel_main_loop();
        } catch (const std::exception& e) {
          std::cerr << "rooftop: " << e.what() << '\n';
          emscripten_cancel_main_loop();
        }
      },
      this, 0, true);
  return 0;
#else
  try {
    while (frame()) {
    }
  } catch (const std::exception& e) {
    // A save the disk refused (full, or the store held by another program past its wait), or a
    // scene file that failed to load on the way: one line, as headless play says it. What was
    // saved before stays.
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
  if (!backend_.screenshotError().empty()) {
    err << "rooftop: " << backend_.screenshotError() << '\n';
    return 1;
  }
  return 0;
#endif
}

}  // namespace app
