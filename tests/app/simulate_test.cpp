// `rooftop simulate`: its table, its repeatability and its command line.
#include "apps/simulate.h"

#include <gtest/gtest.h>

#include <regex>

#include "app_test_support.h"
#include "apps/stage_stats.h"
#include "race/game_manager.h"

namespace {

using app::RaceResult;

// Runs the command on the smallest useful range and checks both streams: the table on stdout, as
// heading, column header and a row per stage, and a progress line per stage on stderr.
TEST(Simulate, TinyRangePrintsAHeadedRowPerStageAndProgressOnStderr) {
  ProgramRun run = runInProcess({"simulate", "--stages", "1-2", "--races", "2", "--seed", "5"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = run.outLines();
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "simulate: stages 1-2, 2 races each, seed 5");
  EXPECT_EQ(lines[1], app::StageStats::header());
  // No rival races at stages 1 and 2: every race is a win in first place, and the player's
  // jumps rise a few units above the roofs.
  const std::regex row(
      R"( +(\d) +2 +100\.0% +1\.00 +(\d+\.\d\d) s +(\d+\.\d\d) s +\d+\.\d\d +0 +0 +(\d+\.\d\d) m)");
  // The groups are 1 the stage, 2 the mean time, 3 the worst time and 4 the highest rise. Falls
  // per race is matched but not captured, since a player may fall and still win.
  for (size_t stage : {1u, 2u}) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[stage + 1], m, row)) << lines[stage + 1];
    EXPECT_EQ(m[1], std::to_string(stage));
    EXPECT_GT(std::stod(m[2]), 5.0) << "a real race takes game time";
    EXPECT_GT(std::stod(m[4]), 0.5) << "a race has jumps";
    EXPECT_LT(std::stod(m[4]), 8.0) << "no runner flies";
  }
  ASSERT_EQ(run.errLines().size(), 2u) << run.err;
  // rfind from position 0 tests for a prefix. The rest of the line holds the pace, which differs
  // between runs.
  EXPECT_EQ(run.errLines()[1].rfind("simulate: stage 2 done (2 of 2 stages)", 0), 0u) << run.err;
}

// Stage 3 is the second stage of one run and the sole stage of the other, so its row must not
// depend on races run before it or on its position in the range.
TEST(Simulate, AStagesRowIsTheSameWhateverRangeItIsRunIn) {
  ProgramRun wide = runInProcess({"simulate", "--stages", "2-3", "--races", "1", "--seed", "8"});
  ProgramRun narrow = runInProcess({"simulate", "--stages", "3", "--races", "1", "--seed", "8"});
  ASSERT_EQ(wide.status, 0) << wide.err;
  ASSERT_EQ(narrow.status, 0) << narrow.err;
  ASSERT_EQ(wide.outLines().size(), 4u) << wide.out;
  ASSERT_EQ(narrow.outLines().size(), 3u) << narrow.out;
  EXPECT_EQ(narrow.outLines()[0], "simulate: stage 3, 1 race each, seed 8");
  EXPECT_EQ(wide.outLines()[3], narrow.outLines()[2]);
}

TEST(Simulate, ARaceIsTheHeadlessRaceOfItsSeed) {
  // What a simulated race reports is what `rooftop --headless --seed` plays on a save at that
  // stage, so an odd race from the table can be watched again.
  const uint64_t seed = app::Simulate::raceSeed(8, 3, 0);
  // Race state is kept in statics and everything here runs in one process, so it is reset before
  // each race and once more at the end, lest one race colour the next.
  game::GameManager::ResetRaceStatics();
  RaceResult simulated = app::Simulate::race(ROOFTOP_TEST_ASSETS, 3, seed);
  TempFolder home;
  // The first program run just writes stage 3 into the save. The second opens the same data folder
  // and so plays that stage.
  ProgramRun set = runInProcess({"--headless", "--data-dir", home / "d", "--script", "-"},
                                "prefs set LevelNo int 3\nquit\n");
  ASSERT_EQ(set.status, 0) << set.err;
  game::GameManager::ResetRaceStatics();
  ProgramRun played =
      runInProcess({"--headless", "--data-dir", home / "d", "--seed", std::to_string(seed)});
  game::GameManager::ResetRaceStatics();
  ASSERT_TRUE(simulated.finished());
  // The played race prints its summary as its last line, after whatever else it reports.
  EXPECT_EQ(played.outLines().back(), simulated.summary());
}

// Three races with hand-checkable sums. Each result is copied from the one before, so a field not
// set again carries over: the unfinished race keeps the loss's stuck runner, its 0 falls and its
// rise of 2.
TEST(StageStats, UnfinishedRacesCountInPlaceAndWinRateButNotInTime) {
  app::StageStats stats(7);
  RaceResult win;
  win.outcome = RaceResult::Outcome::Win;
  win.placeNumber = 1;
  win.seconds = 40;
  win.falls = 3;
  win.highestRise = 12.5f;
  RaceResult loss = win;
  loss.outcome = RaceResult::Outcome::Loss;
  loss.placeNumber = 4;
  loss.seconds = 50;
  loss.falls = 0;
  loss.highestRise = 2;
  loss.stuck = {"Enemies/Rival_2"};
  RaceResult unfinished = loss;
  unfinished.outcome = RaceResult::Outcome::Unfinished;
  unfinished.placeNumber = 10;
  unfinished.seconds = 600;
  for (const RaceResult& r : {win, loss, unfinished}) stats.add(r);
  EXPECT_DOUBLE_EQ(stats.winRate(), 1.0 / 3);
  // (1 + 4 + 10) / 3 = 5: the unfinished race counts with its place. The mean time is (40 + 50) /
  // 2 = 45, where counting its 600 s would give 230.
  EXPECT_DOUBLE_EQ(stats.meanPlace(), 5);
  EXPECT_DOUBLE_EQ(stats.meanSeconds(), 45);
  EXPECT_DOUBLE_EQ(stats.worstSeconds(), 50);
  EXPECT_DOUBLE_EQ(stats.fallsPerRace(), 1);
  EXPECT_EQ(stats.stuckRaces(), 2);
  EXPECT_EQ(stats.unfinished(), 1);
  EXPECT_FLOAT_EQ(stats.highestRise(), 12.5f);
  EXPECT_EQ(stats.row(),
            "    7      3     33.3%        5.00     45.00 s     50.00 s        1.00      2       "
            "    1       12.50 m");

  // With no finished race there is no time to average, so both time columns show a dash instead of
  // a division by zero.
  app::StageStats none(8);
  none.add(unfinished);
  EXPECT_NE(none.row().find("         -           -"), std::string::npos) << none.row();
}

// One wrong command line and the text its error must contain, so that the message points at the
// faulty option or value.
struct BadSimulate {
  std::vector<std::string> args;
  const char* named;  // what the one line must mention
};

class SimulateCommandLine : public ::testing::TestWithParam<BadSimulate> {};

// A wrong command line ends with status 2, apart from the status 1 of a merge whose lines do not
// fit together. It must be refused before anything is printed on stdout.
TEST_P(SimulateCommandLine, AWrongValueGetsOneLineAndStatusTwo) {
  ProgramRun run = runInProcess(GetParam().args);
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

// Covers missing options, ranges that are reversed, open or out of bounds, values that are no
// positive number, options the command does not take and a seed given twice. The accepted stages
// stop short of 101, and a shard K/N needs K from 1 to N. A merge file that cannot be opened also
// counts as a wrong command line.
INSTANTIATE_TEST_SUITE_P(
    Options, SimulateCommandLine,
    ::testing::Values(
        BadSimulate{{"simulate", "--races", "2"}, "--stages"},
        BadSimulate{{"simulate", "--stages", "1-3"}, "--races"},
        BadSimulate{{"simulate", "--stages", "0-3", "--races", "1"}, "0-3"},
        BadSimulate{{"simulate", "--stages", "5-2", "--races", "1"}, "5-2"},
        BadSimulate{{"simulate", "--stages", "1-101", "--races", "1"}, "1-101"},
        BadSimulate{{"simulate", "--stages", "3-", "--races", "1"}, "3-"},
        BadSimulate{{"simulate", "--stages", "one", "--races", "1"}, "one"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "0"}, "0"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "-4"}, "-4"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--seed", "x"}, "x"},
        BadSimulate{{"--seed", "1", "simulate", "--stages", "1", "--races", "1", "--seed", "2"},
                    "--seed"},
        BadSimulate{{"--data-dir", "/tmp/x", "simulate", "--stages", "1", "--races", "1"},
                    "--data-dir"},
        BadSimulate{{"check-content", "--stages", "1"}, "--stages"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--jobs", "0"}, "0"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--jobs", "many"}, "many"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--shard", "3/2"}, "3/2"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--shard", "0/2"}, "0/2"},
        BadSimulate{{"simulate", "--stages", "1", "--races", "1", "--shard", "2"}, "K/N"},
        BadSimulate{
            {"simulate", "--stages", "1", "--races", "1", "--shard", "1/2", "--chart", "c.png"},
            "--chart"},
        BadSimulate{{"simulate", "merge"}, "files"},
        BadSimulate{{"simulate", "merge", "/no/such/file.jsonl"}, "/no/such/file.jsonl"},
        BadSimulate{{"simulate", "--stages", "1", "merge", "/dev/null"}, "--stages"}));

}  // namespace
