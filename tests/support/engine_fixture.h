#pragma once
// A headless engine with in-memory preferences and the local services, for tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/local_services.h"

class EngineFixture : public ::testing::Test {
 protected:
  platform::Engine& engine() { return *engine_; }
  platform::Preferences& prefs() { return *prefs_; }
  platform::LocalServices& services() { return services_; }

  // n frames at the headless pace.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }

  platform::HeadlessBackend backend_;
  std::unique_ptr<platform::Preferences> prefs_ = platform::makeMemoryPreferences();
  platform::LocalServices services_;
  std::unique_ptr<platform::Engine> engine_ =
      platform::makeEngine(backend_, *prefs_, services_, ROOFTOP_TEST_ASSETS);
};
