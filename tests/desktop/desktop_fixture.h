#pragma once
// The game in a real window on SDL's offscreen driver with Mesa's OpenGL, frames of a fixed
// 1/60 s, on a throw-away data folder. A test skips only where no OpenGL 3.3 context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "apps/game_session.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/core/engine.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Opens the window (nullptr and the reason when it cannot be made).
std::unique_ptr<platform::desktop::DesktopBackend> openTestWindow(const std::string& dataDir,
                                                                  std::string& whyNot,
                                                                  int width = 0, int height = 0);

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override;
  // The race scene open, its first frames run: the runner at the start, the play control up.
  void openRace();
  // One more frame, its picture kept.
  const platform::desktop::Pixels& drawFrame();
  platform::Engine& engine() { return session_->engine(); }
  platform::desktop::DesktopBackend& window() { return *window_; }

  TempDir data_;
  platform::desktop::DesktopBackend* window_ = nullptr;
  std::optional<app::GameSession> session_;
};

// Share of pixels of the region that differ by more than `tolerance` in any channel.
double differingShare(const platform::desktop::Pixels& a, const platform::desktop::Pixels& b,
                      int x0, int y0, int x1, int y1, int tolerance = 24);
// Mean colour of a region (x1, y1 exclusive).
struct MeanColor {
  double r, g, b;
};
MeanColor meanColor(const platform::desktop::Pixels& p, int x0, int y0, int x1, int y1);
