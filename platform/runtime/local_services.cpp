/*
 * Connects the caller's backend, preferences and local services to a new engine, taking a
 * replacement service wherever one was given, and afterwards hands the engine's log to the ad
 * service.
 */
#include "platform/runtime/local_services.h"

#include <utility>

#include "platform/runtime/engine_assembly.h"

namespace platform {

std::unique_ptr<Engine> makeEngine(Backend& backend, Preferences& prefs, LocalServices& services,
                                   std::string assetsDir, Analytics* analytics) {
  EngineServices wired;
  // Only addresses are handed over, so `services` must also stay where it is.
  wired.prefs = &prefs;
  wired.ads = &services.ads;
  wired.analytics = analytics ? analytics : &services.analytics;
  wired.opener = services.windowOpener ? services.windowOpener : &services.opener;
  wired.settings = &services.settings;
  wired.vibration = services.windowVibration ? services.windowVibration : &services.vibration;
  auto engine = makeEngine(backend, wired, std::move(assetsDir));
  // The services were made before the engine whose log they write to.
  services.ads.setLog(&engine->log());
  return engine;
}

}  // namespace platform
