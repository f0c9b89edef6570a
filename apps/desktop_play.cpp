#include "apps/desktop_play.h"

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
  if (!panel.activeInHierarchy()) return false;
  for (const auto& child : panel.children()) {
    if (!child->activeInHierarchy()) continue;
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

int DesktopPlay::run(std::ostream& err) {
  while (!engine_.quitRequested()) {
    engine_.frame();
    pressWithKeys();
  }
  if (!backend_.screenshotError().empty()) {
    err << "rooftop: " << backend_.screenshotError() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
