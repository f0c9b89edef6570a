#include "apps/game_session.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "apps/scene_list.h"
#include "apps/start_error.h"
#include "platform/backends/desktop/browser_page.h"
#include "platform/core/field_codec.h"
#include "platform/prefs/store_written.h"
#include "race/loading.h"

namespace app {

namespace {

// Without a window nobody looks at the pictures: the characters' rigs go unposed.
std::unique_ptr<platform::Backend> orHeadless(std::unique_ptr<platform::Backend> backend) {
  if (backend) return backend;
  auto headless = std::make_unique<platform::HeadlessBackend>();
  headless->setShowsPictures(false);
  return headless;
}

}  // namespace

GameSession::GameSession(const std::string& dataFolder, const std::string& assetsFolder,
                         uint64_t seed, platform::AdPolicy ads, std::ostream& err,
                         std::unique_ptr<platform::Backend> backend)
    : backend_(orHeadless(std::move(backend))), seed_(seed) {
  namespace fs = std::filesystem;
#ifdef __EMSCRIPTEN__
  // In the page, the store page opens in a new tab, the phone vibrates, and every saved change
  // and the settings file are copied into the browser's storage as soon as they are written.
  if (backend_->name() == "desktop") {
    services_.windowOpener = &browserOpener_;
    browserVibration_ = std::make_unique<platform::BrowserVibration>();
    services_.windowVibration = browserVibration_.get();
    platform::setStoreWrittenHook(platform::desktop::pageSyncSaves);
    services_.settings.setWrittenHook(platform::desktop::pageSyncSaves);
  }
#endif
  const fs::path folder(dataFolder);
  try {
    // Told at once: a store set aside counts as finished only once the player has been told.
    prefs_ = platform::openFilePreferences(
        (folder / kPrefsFile).string(),
        [&](const std::string& line) { err << "rooftop: " << line << std::endl; });
  } catch (const std::exception& e) {
    throw StartError("the data folder \"" + dataFolder + "\" cannot be used: " + e.what());
  }
  std::string notice;
  services_.settings.open((folder / platform::PlayerSettings::kFile).string(), &notice);
  if (!notice.empty()) err << "rooftop: " << notice << '\n';
  analytics_ = std::make_unique<platform::JsonLinesAnalytics>((folder / kAnalyticsFile).string());
  services_.ads.setPolicy(ads);
  makeEngine(assetsFolder, analytics_.get());
  analytics_->setLog(&engine_->log());
  browserOpener_.setLog(&engine_->log());
#ifdef __EMSCRIPTEN__
  // The page's developers read the game's diagnostic lines in the browser's console.
  if (backend_->name() == "desktop")
    engine_->log().setSink([&err](const std::string& line) { err << "rooftop: " << line << '\n'; });
#endif
}

GameSession::GameSession(const std::string& assetsFolder, uint64_t seed, platform::AdPolicy ads)
    : backend_(orHeadless(nullptr)), prefs_(platform::makeMemoryPreferences()), seed_(seed) {
  services_.ads.setPolicy(ads);
  makeEngine(assetsFolder, nullptr);
}

void GameSession::makeEngine(const std::string& assetsFolder, platform::Analytics* analytics) {
  engine_ = platform::makeEngine(*backend_, *prefs_, services_, assetsFolder, analytics);
  engine_->setSceneList(sceneList());
  // seed_ is declared after engine_ but is already set here, because the member initialisers run
  // before the constructor body that makes this call.
  engine_->random().setSeed(seed_);
}

GameSession::~GameSession() = default;

void GameSession::openFirstScene(const std::string& sceneAfterLoading) {
  try {
    engine_->loadSceneNow(0);
  } catch (const std::exception& e) {
    throw StartError(std::string("cannot open the first scene: ") + e.what());
  }
  // No frame runs between the load and this loop, so the name is in place before the loading
  // screen's first frame.
  for (game::Loading* loading : engine_->findObjectsOfType<game::Loading>())
    loading->nextScene = sceneAfterLoading;
}

}  // namespace app
