#pragma once
// The local services wired for tests: the ad service (policy settable), recorded analytics and
// a recording opener.
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"

struct TestServices {
  platform::EngineServices bind(platform::Preferences* prefs) {
    platform::EngineServices s;
    s.prefs = prefs;
    return s;
  }
};
