#pragma once
// Paths under the test temporary folder that belong to this test process alone: ctest runs the
// cases of one program side by side, and two builds may test at once on the same machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

inline std::string uniqueTempPath(const std::string& name) {
  return ::testing::TempDir() + "/rooftop-" + std::to_string(::getpid()) + "-" + name;
}
