#pragma once
// A run without a window, whole: the headless backend, the saves (in memory unless a store is
// given), the local services and an engine on them, made in that order and freed the other way.
// The content check, the benchmarks and the test fixtures each hold one.
#include <memory>
#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/local_services.h"

namespace platform {

struct HeadlessRun {
  explicit HeadlessRun(std::string assetsDir, std::unique_ptr<Preferences> store = nullptr);
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // A fresh engine on the same backend, saves and services; the one before is gone, with
  // every object and component of it.
  Engine& remakeEngine();

  const std::string assetsDir;
  HeadlessBackend backend;
  std::unique_ptr<Preferences> prefs;
  LocalServices services;
  std::unique_ptr<Engine> engine;
};

}  // namespace platform
