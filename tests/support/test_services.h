#pragma once
// The local services wired for tests: the ad service (policy settable), recorded analytics and
// a recording opener.
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/memory_analytics.h"
#include "platform/services/recording_opener.h"

struct TestServices {
  platform::LocalAdService ads;
  platform::MemoryAnalytics analytics;
  platform::RecordingOpener opener;

  platform::EngineServices bind(platform::Preferences* prefs) {
    platform::EngineServices s;
    s.prefs = prefs;
    s.ads = &ads;
    s.analytics = &analytics;
    s.opener = &opener;
    return s;
  }
  // Services write their diagnostic lines to the engine's log.
  void attach(platform::Engine& engine) { ads.setLog(&engine.log()); }
};
