#pragma once
// One race of the race scene as shipped, headless, in an engine of its own: pressed and run as
// a player would, frame by frame.
#include <memory>
#include <string>
#include <utility>

#include "apps/press_button.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/headless_run.h"
#include "race/game_manager.h"

struct Race : platform::HeadlessRun {
  // Opens the race scene at `stage` on an empty save (or `prefs`, when given).
  explicit Race(int stage, unsigned long seed = 7,
                std::unique_ptr<platform::Preferences> store = nullptr)
      : HeadlessRun(ROOFTOP_TEST_ASSETS, std::move(store)) {
    game::GameManager::ResetRaceStatics();
    prefs->setInt("LevelNo", stage);
    engine->random().setSeed(seed);
    engine->setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
    engine->loadSceneNow(1);
    engine->frame();
  }
  ~Race() { game::GameManager::ResetRaceStatics(); }

  bool press(const std::string& name) { return app::pressButton(*engine, name).empty(); }
  platform::SceneObject* find(const std::string& path) { return engine->findPath(path); }
  bool shown(const std::string& path) {
    platform::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame();
  }
  bool ended() { return shown("Canvas/EndPanel"); }
  // Frames until the end panel shows (the player crossed the finish line), at most `limit`.
  int runToEnd(int limit = 60 * 200) {
    int n = 0;
    while (!ended() && n < limit) {
      engine->frame();
      ++n;
    }
    return n;
  }
};
