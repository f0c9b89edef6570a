/*
 * Wires up a run without a window and can swap its engine.
 */
#include "platform/runtime/headless_run.h"

#include <utility>

namespace platform {

HeadlessRun::HeadlessRun(std::string assets, std::unique_ptr<Preferences> store)
    : assetsDir(std::move(assets)),
      prefs(store ? std::move(store) : makeMemoryPreferences()),
      engine(makeEngine(backend, *prefs, services, assetsDir)) {}

Engine& HeadlessRun::remakeEngine() {
  // Destroyed first, so that two engines never share the backend and saves at once.
  engine.reset();
  engine = makeEngine(backend, *prefs, services, assetsDir);
  return *engine;
}

}  // namespace platform
