#pragma once
// A headless engine with in-memory preferences and local services, for tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "test_services.h"

class EngineFixture : public ::testing::Test {
 protected:
  platform::Engine& engine() { return *engine_; }
  platform::Preferences& prefs() { return *prefs_; }
  TestServices& services() { return services_; }

  // n frames at the headless pace.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }

  platform::HeadlessBackend backend_;
  std::unique_ptr<platform::Preferences> prefs_ = platform::makeMemoryPreferences();
  TestServices services_;
  std::unique_ptr<platform::Engine> engine_ = makeEngine();

 private:
  std::unique_ptr<platform::Engine> makeEngine() {
    auto e = std::make_unique<platform::Engine>(backend_, services_.bind(prefs_.get()),
                                                ROOFTOP_TEST_ASSETS);
    services_.attach(*e);
    return e;
  }
};
