#pragma once
// One run of the game: the backend the program chose (headless unless given another), the
// services on the player's data folder, and the engine with the game's scene list.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/local_services.h"
#include "platform/services/browser_opener.h"
#include "platform/services/browser_vibration.h"
#include "platform/services/json_lines_analytics.h"

namespace app {

class GameSession {
 public:
  static constexpr const char* kPrefsFile = "prefs.sqlite";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  // Opens the preferences store in `dataFolder` (made if missing). A store that could not be
  // read is set aside by the store itself; its one-line notice goes to `err` and play goes on.
  // Throws StartError when the folder cannot be read or written; nothing in it is changed then.
  // `backend`: the window's backend; null plays headless.
  GameSession(const std::string& dataFolder, const std::string& assetsFolder, uint64_t seed,
              platform::AdPolicy ads, std::ostream& err,
              std::unique_ptr<platform::Backend> backend = nullptr);
  // A throw-away session: an empty in-memory store and analytics that are only kept in memory;
  // nothing is written to disk.
  GameSession(const std::string& assetsFolder, uint64_t seed, platform::AdPolicy ads);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Loads build index 0, whose loading screen then opens `sceneAfterLoading` by name. Throws
  // StartError naming the file when it cannot be loaded.
  void openFirstScene(const std::string& sceneAfterLoading = "Main");

  platform::Engine& engine() { return *engine_; }
  platform::LocalAdService& ads() { return services_.ads; }
  platform::Preferences& prefs() { return *prefs_; }
  platform::Backend& backend() { return *backend_; }
  uint64_t seed() const { return seed_; }

 private:
  // `analytics` null: the analytics kept in memory only.
  void makeEngine(const std::string& assetsFolder, platform::Analytics* analytics);

  // First, so it goes last: the backend outlives the engine.
  std::unique_ptr<platform::Backend> backend_;
  std::unique_ptr<platform::Preferences> prefs_;
  std::unique_ptr<platform::JsonLinesAnalytics> analytics_;  // null in a throw-away session
  platform::LocalServices services_;
  platform::BrowserOpener browserOpener_;  // the page's opener (the browser build's window)
  // The phone's vibration, in the browser build's window only.
  std::unique_ptr<platform::BrowserVibration> browserVibration_;
  // Last, so it goes first: the scene's components may still reach the services as they go.
  std::unique_ptr<platform::Engine> engine_;
  uint64_t seed_;
};

}  // namespace app
