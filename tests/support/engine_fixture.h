#pragma once
// A headless engine with in-memory preferences and the local services, for tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/headless_run.h"

class EngineFixture : public ::testing::Test {
 protected:
  platform::Engine& engine() { return *run_.engine; }
  platform::Preferences& prefs() { return *run_.prefs; }
  platform::LocalServices& services() { return run_.services; }

  // n frames at the headless pace.
  void frames(int n) {
    for (int i = 0; i < n; ++i) run_.engine->frame();
  }

  platform::HeadlessRun run_{ROOFTOP_TEST_ASSETS};
  platform::HeadlessBackend& backend_ = run_.backend;
};
