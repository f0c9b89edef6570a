// The window never aborts or hangs on what it is given: a save the disk refuses ends the game
// with one line, and a folder or a pipe where the window settings belong opens the default
// window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/component_list.h"
#include "apps/desktop_play.h"
#include "desktop_fixture.h"
#include "platform/backends/desktop/interface/interface_fonts.h"
#include "platform/core/content_problems.h"
#include "platform/core/log.h"
#include "platform/prefs/disk_calls.h"
#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

// The race start's first save ("LevelNo") refused: by a full disk, or by another program that
// holds the store locked past the store's 2 s wait.
TEST(WindowFaults, ASaveTheDiskRefusesEndsTheWindowWithOneLine) {
  // Under the store from its first connection, so that the disk can refuse its writes.
  platform::disk::putFaultLayerUnderSqlite();
  for (const std::string refusal : {"full disk", "locked store"}) {
    SCOPED_TRACE(refusal);
    TempDir data;
    std::string whyNot;
    auto window = openTestWindow(data.path(), whyNot);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
    platform::desktop::DesktopBackend* backend = window.get();
    app::registerAllComponents();
    std::ostringstream told;
    app::GameSession session(data.path(), ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete,
                             told, std::move(window));
    session.openFirstScene();
    std::unique_ptr<platform::Preferences> other;
    std::optional<platform::Preferences::Transaction> holding;
    if (refusal == "full disk") {
      platform::disk::setFaultHook([](const char* call, const std::string&) {
        return std::string(call) == "write" ? ENOSPC : 0;
      });
    } else {
      other = platform::openFilePreferences((fs::path(data.path()) / "prefs.sqlite").string());
      holding.emplace(*other);  // takes the write lock until it ends
    }
    std::ostringstream err;
    const int status = app::DesktopPlay(session.engine(), *backend).run(err);
    platform::disk::setFaultHook(nullptr);
    EXPECT_EQ(status, 1);
    const std::string line = err.str();
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    EXPECT_NE(line.find(refusal == "full disk" ? "full" : "in use by another program"),
              std::string::npos)
        << line;
  }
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

namespace {

TEST(WindowFaults, ADamagedInterfaceFontIsPassedByNotHandedToTheInterfaceLibrary) {
  const std::string real = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!fs::exists(real)) GTEST_SKIP() << "the interface font is not installed";
  std::ifstream in(real, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  ASSERT_TRUE(platform::desktop::fontFileUsable(real, why)) << why;

  TempDir dir;
  std::string pastTheEnd = bytes;
  pastTheEnd[12 + 8] = '\x7f';  // the first table's offset, far past the end of the file
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"empty", ""},
      {"garbage", std::string(40000, '\x5a')},
      {"cut short", bytes.substr(0, 3000)},
      {"a table past the end", pastTheEnd},
  };
  for (const auto& [name, content] : damaged) {
    SCOPED_TRACE(name);
    const std::string file = dir.path() + "/font.ttf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    EXPECT_FALSE(platform::desktop::fontFileUsable(file, why));
    EXPECT_NE(why.find("\"" + file + "\" is damaged"), std::string::npos) << why;
  }
}

TEST(WindowFaults, AContentProblemIsToldOnceOnStandardErrorAndLoggedEveryTime) {
  platform::Log log;
  std::ostringstream captured;
  std::streambuf* before = std::cerr.rdbuf(captured.rdbuf());
  const std::string line = "sound: \"sounds/broken-" + std::to_string(::getpid()) +
                           ".wav\" cannot be read as WAV (a test)";
  platform::tellContentProblem(&log, line);
  platform::tellContentProblem(&log, line);
  std::cerr.rdbuf(before);
  EXPECT_EQ(captured.str(), "rooftop: " + line + "\n");
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
