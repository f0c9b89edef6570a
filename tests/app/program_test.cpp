// The built `rooftop` binary, driven as a user's shell or a CI job would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "app_test_support.h"

namespace {

using Json = nlohmann::json;

// Every output line must be JSON by itself: the parse throws on anything else, which fails the
// calling test.
std::vector<Json> answers(const ProgramRun& run) {
  std::vector<Json> out;
  for (const std::string& line : run.outLines()) out.push_back(Json::parse(line));
  return out;
}

TEST(Program, VersionAndAWrongOption) {
  TempFolder home;
  ProgramRun version = runBinary({"--version"}, "", home.path());
  EXPECT_EQ(version.status, 0);
  // The macro must expand to a string literal, since it is joined with its neighbours at compile
  // time.
  EXPECT_EQ(version.out, "rooftop " ROOFTOP_VERSION "\n");
  ProgramRun wrong = runBinary({"--ads", "sometimes"}, "", home.path());
  // A wrong option gives status 2, apart from the 1 of a script command that fails.
  EXPECT_EQ(wrong.status, 2);
  ASSERT_EQ(wrong.errLines().size(), 1u) << wrong.err;
  EXPECT_NE(wrong.err.find("sometimes"), std::string::npos) << wrong.err;
}

// printf 'scene\nrun 1.9\nscene\nrun 0.2\nscene\nquit\n' | rooftop --headless --script -
TEST(Program, LoadingScreenOpensMainAfterTwoSecondsOnce) {
  TempFolder home;
  ProgramRun run = runBinary({"--headless", "--script", "-"},
                             "scene\nrun 1.9\nscene\nrun 0.2\nscene\nlog\nquit\n", home.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Json> a = answers(run);
  // One answer for each command, quit included, so the index of an answer is that of its command:
  // 0, 2 and 4 are the scene queries and 5 is the log.
  ASSERT_EQ(a.size(), 7u) << run.out;
  EXPECT_EQ(a[0], Json::parse(R"({"ok": true, "scene": "Loading", "index": 0})"));
  EXPECT_EQ(a[2], Json::parse(R"({"ok": true, "scene": "Loading", "index": 0})"));
  // 1.9 s leaves the loading screen open; 1.9 + 0.2 = 2.1 s is past its two seconds.
  EXPECT_EQ(a[4], Json::parse(R"({"ok": true, "scene": "Main", "index": 1})"));
  int requested = 0;
  // Each comparison adds 1 or 0, so a second request for the scene would show as 2.
  for (const Json& line : a[5]["lines"]) requested += line == "Scene requested: Main";
  EXPECT_EQ(requested, 1) << a[5].dump();
  // The parsed comparison above ignores key order and spacing; this one fixes the exact text that
  // scripts may read.
  EXPECT_EQ(run.outLines()[4], R"({"ok":true,"scene":"Main","index":1})");
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(Program, SameSeedAndScriptGiveTheSameAnswers) {
  const std::string script =
      "run 2.5\nscene\ninspect 0\nrun 3\nlog\nprefs get LevelNo\nrun 2\ninspect 0\nquit\n";
  // Separate folders keep the first run's save from reaching the second, so seed and script are
  // all the runs have in common.
  TempFolder first, second;
  ProgramRun a = runBinary({"--headless", "--seed", "77", "--script", "-"}, script, first.path());
  ProgramRun b = runBinary({"--headless", "--seed", "77", "--script", "-"}, script, second.path());
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // Nine commands, nine answers: a run that stopped early would otherwise still compare equal to
  // another that stopped at the same place.
  EXPECT_EQ(a.outLines().size(), 9u) << a.out;
  EXPECT_EQ(a.outLines(), b.outLines());
}

// The two runs are separate processes, so the values can only come back through the data folder.
// The stored type must return as well as the value: Coins as int, BestR as float.
TEST(Program, PrefsSurviveARestart) {
  TempFolder home;
  const std::string dir = home / "data";
  ProgramRun set =
      runBinary({"--headless", "--data-dir", dir, "--script", "-"},
                "prefs set Coins int 250\nprefs set BestR float 2.5\nquit\n", home.path());
  ASSERT_EQ(set.status, 0) << set.err;
  ProgramRun get = runBinary({"--headless", "--data-dir", dir, "--script", "-"},
                             "prefs get Coins\nprefs get BestR\nquit\n", home.path());
  ASSERT_EQ(get.status, 0) << get.err;
  std::vector<std::string> lines = get.outLines();
  ASSERT_EQ(lines.size(), 3u) << get.out;
  EXPECT_EQ(lines[0], R"({"ok":true,"key":"Coins","type":"int","value":250})");
  EXPECT_EQ(lines[1], R"({"ok":true,"key":"BestR","type":"float","value":2.5})");
}

TEST(Program, ScriptFileAndAFailingCommand) {
  TempFolder home;
  writeFile(home / "script.txt", "scene\npress NoSuchButton\nscene\n");
  ProgramRun run = runBinary({"--headless", "--script", home / "script.txt"}, "", home.path());
  EXPECT_EQ(run.status, 1);
  std::vector<Json> a = answers(run);
  // The script stops at the failing command: the third line, scene, gets no answer. The failure
  // itself is still answered on stdout as JSON, while stderr names the script line, counted from
  // 1.
  ASSERT_EQ(a.size(), 2u) << run.out;
  EXPECT_EQ(a[1]["ok"], false);
  EXPECT_NE(a[1]["error"].get<std::string>().find("NoSuchButton"), std::string::npos);
  EXPECT_NE(run.err.find("script line 2"), std::string::npos) << run.err;
}

TEST(Program, HeadlessPlayWithoutScriptRacesTheFirstStageToOneSummaryLine) {
  TempFolder home;
  ProgramRun run = runBinary({"--headless", "--seed", "5"}, "", home.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = run.outLines();
  // The least a race can print is the stage line, one standing and the summary.
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines.front(), "stage 1, seed 5");
  EXPECT_TRUE(
      std::regex_match(lines.back(), std::regex(R"(stage 1: WIN, place 1 ST, \d+\.\d\d s)")))
      << lines.back();
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// An empty XDG_DATA_HOME counts as unset, so the save lands under .local/share in the home folder.
// Setting it explicitly keeps a value from the caller's own environment out of the test.
TEST(Program, DefaultDataFolderFallsBackToHome) {
  TempFolder home;
  ProgramRun run = runBinary({"--headless", "--script", "-"}, "prefs set Coins int 1\nquit\n",
                             home.path(), {{"XDG_DATA_HOME", ""}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(readFile(home / ".local/share/rooftop-race/prefs.sqlite").empty());
}

}  // namespace
