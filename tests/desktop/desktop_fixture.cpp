/*
 * Builds what the desktop tests stand on: a temporary data folder, a window that draws offscreen
 * and a game session that runs in it. SetUp hands the window over to the session and keeps a plain
 * pointer for reading frames back, so that pointer is good only while the session lives. A test
 * then moves to the race if it needs it, draws frames one at a time and compares regions of the
 * pictures by share of changed pixels or by mean colour.
 */
#include "desktop_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "apps/component_list.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "rooftop-desktop-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and is
  // stored only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code error;
  fs::remove_all(path_, error);
}

std::unique_ptr<platform::desktop::DesktopBackend> openTestWindow(const std::string& dataDir,
                                                                  std::string& whyNot, int width,
                                                                  int height) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Two software rasteriser threads: desktop tests run side by side and must not starve.
  ::setenv("LP_NUM_THREADS", "2", 0);
  platform::desktop::DesktopOptions options;
  options.assetsDir = ROOFTOP_TEST_ASSETS;
  options.dataDir = dataDir;
  options.fixedFrameDuration = 1.0f / 60.0f;
  options.sound = false;
  auto window = platform::desktop::DesktopBackend::open(options, whyNot);
  if (window && width > 0) {
    window->window().resize(width, height);
    // Events waiting after the resize are read into a throw-away Input, so they don't reach the
    // game's own.
    platform::Input scratch;
    window->pollInput(scratch);
  }
  return window;
}

void DesktopGame::SetUp() {
  std::string whyNot;
  auto window = openTestWindow(data_.path(), whyNot);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
  // Taken before the move below, which leaves the local pointer empty.
  window_ = window.get();
  window_->keepFrames(true);
  app::registerAllComponents();
  session_.emplace(data_.path(), ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete, std::cerr,
                   std::move(window));
  session_->openFirstScene();
}

void DesktopGame::openRace() {
  engine().runSeconds(2.0);
  for (int i = 0; i < 60 && engine().sceneName() != "Main"; ++i) engine().frame();
  ASSERT_EQ(engine().sceneName(), "Main");
  engine().runSeconds(0.2);
}

const platform::desktop::Pixels& DesktopGame::drawFrame() {
  engine().frame();
  return window_->lastFrame();
}

double differingShare(const platform::desktop::Pixels& a, const platform::desktop::Pixels& b,
                      int x0, int y0, int x1, int y1, int tolerance) {
  // Pictures of different sizes count as wholly different.
  if (a.width != b.width || a.height != b.height) return 1;
  long differ = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = a.at(x, y);
      const unsigned char* q = b.at(x, y);
      ++all;
      for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - q[c]) > tolerance) {
          // A pixel counts once, however many of its channels differ; alpha is ignored.
          ++differ;
          break;
        }
    }
  // An empty region gives 0, not a division by zero.
  return all ? static_cast<double>(differ) / static_cast<double>(all) : 0;
}

MeanColor meanColor(const platform::desktop::Pixels& p, int x0, int y0, int x1, int y1) {
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* c = p.at(x, y);
      r += c[0];
      g += c[1];
      b += c[2];
      ++n;
    }
  return n > 0 ? MeanColor{r / n, g / n, b / n} : MeanColor{0, 0, 0};
}
