// --scene NAME: the named scene opens after the loading screen, headless and under the console.
#include <gtest/gtest.h>

#include "app_test_support.h"

namespace {

TEST(SceneOption, HeadlessDemoOpensAfterTheLoadingScreenAndRuns) {
  TempFolder home;
  ProgramRun run = runInProcess({"--headless", "--scene", "Demo", "--data-dir", home / "data"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  // Exactly two lines: a scene opened by name prints no stage line and no standings.
  ASSERT_EQ(run.outLines().size(), 2u) << run.out;
  EXPECT_EQ(run.outLines()[0], "scene Demo open");
  // 5.00 s at 60 frames a second gives 300 frames.
  EXPECT_EQ(run.outLines()[1], "scene Demo: 5.00 s, 300 frames");
}

TEST(SceneOption, TheConsoleSeesTheLoadingScreenThenTheNamedScene) {
  TempFolder home;
  ProgramRun run =
      runInProcess({"--headless", "--scene", "Demo", "--data-dir", home / "data", "--script", "-"},
                   "scene\nrun 2.1\nscene\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // One answer per command, so 0 and 2 are the scene queries. Running 2.1 s passes the two-second
  // loading screen, after which Demo opens where Main otherwise would.
  ASSERT_EQ(run.outLines().size(), 4u) << run.out;
  EXPECT_EQ(run.outLines()[0], R"({"ok":true,"scene":"Loading","index":0})");
  EXPECT_EQ(run.outLines()[2], R"({"ok":true,"scene":"Demo","index":2})");
}

}  // namespace
