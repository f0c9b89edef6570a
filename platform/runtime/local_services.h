#pragma once
// The services every run without a network uses, and the one way to make an engine with them:
// the program's session, the content check, the benchmarks and the test fixtures all call
// makeEngine. The services and the store must outlive the engine.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/memory_analytics.h"
#include "platform/services/recording_opener.h"
#include "platform/services/vibration.h"
#include "platform/settings/settings.h"

namespace platform {

class Analytics;
class Backend;
class Preferences;

struct LocalServices {
  LocalAdService ads;
  MemoryAnalytics analytics;  // used unless makeEngine is given analytics of its own
  RecordingOpener opener;     // no address is opened from a run without a window
  Settings settings;          // in memory until opened on a file
  LocalVibration vibration;   // none on the desktop
  // Where a window opens addresses instead (the browser's new tab); null: none is opened.
  SystemOpener* windowOpener = nullptr;
  // The window's vibration instead (the browser's on a phone); null: `vibration`.
  Vibration* windowVibration = nullptr;
};

// An engine on `backend` with `prefs`, the local services and `analytics` (null: the services'
// own, kept in memory); the ad service writes its lines to the engine's log.
std::unique_ptr<Engine> makeEngine(Backend& backend, Preferences& prefs, LocalServices& services,
                                   std::string assetsDir, Analytics* analytics = nullptr);

}  // namespace platform
