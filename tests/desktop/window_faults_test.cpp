// The window never aborts or hangs on what it is given: a save the disk refuses ends the game
// with one line, and a folder or a pipe where the window settings belong opens the default
// window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>

#include "apps/component_list.h"
#include "apps/desktop_play.h"
#include "desktop_fixture.h"
#include "platform/prefs/disk_calls.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowFaults, ASaveTheDiskRefusesEndsTheWindowWithOneLine) {
  TempDir data;
  // Under the store from its first connection, so that the disk can refuse its writes.
  platform::disk::putFaultLayerUnderSqlite();
  std::string whyNot;
  auto window = openTestWindow(data.path(), whyNot);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
  platform::desktop::DesktopBackend* backend = window.get();
  app::registerAllComponents();
  std::ostringstream told;
  app::GameSession session(data.path(), ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete, told,
                           std::move(window));
  session.openFirstScene();
  // The disk fills up: the race start's first save ("LevelNo") is refused.
  platform::disk::setFaultHook([](const char* call, const std::string&) {
    return std::string(call) == "write" ? ENOSPC : 0;
  });
  std::ostringstream err;
  const int status = app::DesktopPlay(session.engine(), *backend).run(err);
  platform::disk::setFaultHook(nullptr);
  EXPECT_EQ(status, 1);
  const std::string line = err.str();
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
  EXPECT_NE(line.find("full"), std::string::npos) << line;
}

TEST(WindowFaults, AFolderOrAPipeForTheWindowSettingsOpensTheDefaultWindowAndStays) {
  for (const std::string kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    TempDir data;
    const fs::path settings = fs::path(data.path()) / "window.json";
    if (kind == "folder")
      fs::create_directory(settings);
    else
      ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    std::string whyNot;
    {
      auto window = openTestWindow(data.path(), whyNot);
      if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
      EXPECT_EQ(window->screenWidth(), 540);
      EXPECT_EQ(window->screenHeight(), 960);
    }
    EXPECT_EQ(kind == "folder" ? fs::is_directory(settings) : fs::is_fifo(settings), true)
        << "what stood there is left alone";
  }
}

}  // namespace
