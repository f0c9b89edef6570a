/*
 * Runs frames in two phases, first until the wanted scene is the current one and then for a fixed
 * span, and reports the seconds and frames of the second. Both phases are measured on the engine's
 * unscaled clock. A quit request ends either one early with status 0.
 */
#include "apps/headless_scene.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "platform/core/engine.h"

namespace app {

int HeadlessScene::run(std::ostream& out, std::ostream& err) {
  try {
    // Unscaled time keeps the limit working when the game slows or stops its own time.
    const double openBy = engine_.time().unscaledTime() + kOpenLimit;
    // The scene name is tested before the deadline, so a scene opened by the very frame that
    // reaches the limit still counts.
    while (engine_.sceneName() != scene_ && !engine_.quitRequested()) {
      if (engine_.time().unscaledTime() >= openBy) {
        err << "rooftop: the scene \"" << scene_ << "\" did not open within " << kOpenLimit
            << " s\n";
        return 1;
      }
      engine_.frame();
    }
    if (engine_.quitRequested()) {
      out << "the game quit before the scene " << scene_ << " opened\n";
      return 0;
    }
    out << "scene " << scene_ << " open\n";
    const double start = engine_.time().unscaledTime();
    const long firstFrame = engine_.time().frameCount();
    while (engine_.time().unscaledTime() - start < kRunTime && !engine_.quitRequested())
      engine_.frame();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine_.time().unscaledTime() - start);
    out << "scene " << scene_ << ": " << seconds << " s, "
        << engine_.time().frameCount() - firstFrame << " frames\n";
    return 0;
  } catch (const std::exception& e) {
    // A scene file that failed to load on the way.
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
