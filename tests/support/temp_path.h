#pragma once
// Paths under the test temporary folder that belong to this test process alone: ctest runs the
// cases of one program side by side, and two builds may test at once on the same machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

// This process's own tag: its id, and where every process has the same id (the browser build's
// test programs under node), a random number drawn once.
inline const std::string& processTag() {
#ifdef __EMSCRIPTEN__
  static const std::string tag = std::to_string(std::random_device()());
#else
  static const std::string tag = std::to_string(::getpid());
#endif
  return tag;
}

inline std::string uniqueTempPath(const std::string& name) {
  return ::testing::TempDir() + "/rooftop-" + processTag() + "-" + name;
}
