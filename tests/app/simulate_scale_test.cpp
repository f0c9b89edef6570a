// `rooftop simulate` at scale: races side by side, shards and their merge, the race lines and
// the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app_test_support.h"
#include "apps/race_plan.h"
#include "apps/race_record.h"
#include "apps/race_workers.h"
#include "apps/stage_collector.h"

namespace {

using app::RaceRecord;
using app::RaceResult;

// The base run shared by several tests: stages 3 and 4, three races each, run seed 5, six races in
// all. A caller's own options go after these.
std::vector<std::string> simulateArgs(std::vector<std::string> more) {
  std::vector<std::string> args = {"simulate", "--stages", "3-4", "--races", "3", "--seed", "5"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The run on one worker is the reference. Four workers, and three shards merged, must give its
// table character for character, so neither timing nor splitting may show in the results.
TEST(SimulateAtScale, JobsAndMergedShardsPrintTheTableOfOneWholeRun) {
  TempFolder folder;
  ProgramRun one = runInProcess(simulateArgs({"--jobs", "1", "--out", folder / "whole.jsonl"}));
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(one.outLines().size(), 4u) << one.out;

  ProgramRun many = runInProcess(simulateArgs({"--jobs", "4", "--out", folder / "many.jsonl"}));
  ASSERT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(readFile(folder / "many.jsonl"), readFile(folder / "whole.jsonl"))
      << "the lines come in stage and race order whatever order the workers finish in";

  std::vector<std::string> files;
  size_t shardLines = 0;
  for (int k = 1; k <= 3; ++k) {
    // Given no `--out`, a shard prints its race lines on stdout in place of a table, so that
    // output is saved as it is for the merge.
    ProgramRun shard =
        runInProcess(simulateArgs({"--shard", std::to_string(k) + "/3", "--jobs", "2"}));
    ASSERT_EQ(shard.status, 0) << shard.err;
    shardLines += shard.outLines().size();
    files.push_back(folder / ("shard" + std::to_string(k) + ".jsonl"));
    writeFile(files.back(), shard.out);
  }
  EXPECT_EQ(shardLines, 6u) << "a shard prints its own races' lines, and they add up";
  std::vector<std::string> mergeArgs = {"simulate", "merge"};
  // The last shard goes in first, so the merge has to order the races itself and cannot lean on
  // the order of its arguments.
  mergeArgs.insert(mergeArgs.end(), files.rbegin(), files.rend());
  ProgramRun merged = runInProcess(mergeArgs);
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, one.out);
}

TEST(SimulateAtScale, EachRaceLineSaysHowThatRaceWent) {
  TempFolder folder;
  ProgramRun run = runInProcess(simulateArgs({"--jobs", "2", "--out", folder / "races.jsonl"}));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = splitLines(readFile(folder / "races.jsonl"));
  ASSERT_EQ(lines.size(), 6u);
  // Integer division gives the stage and the remainder the race, counted from 0: index 4 is stage
  // 3 + 4 / 3 = 4, race 4 % 3 = 1.
  for (size_t i = 0; i < lines.size(); ++i) {
    nlohmann::json race = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(race["stage"], 3 + static_cast<int>(i) / 3);
    EXPECT_EQ(race["seed"], app::raceSeed(5, race["stage"], static_cast<int>(i) % 3));
    for (const char* key : {"place", "time", "falls", "stuck", "winner"})
      EXPECT_TRUE(race.contains(key)) << key << " in " << lines[i];
    if (race["outcome"] == "win") {
      EXPECT_EQ(race["place"], 1);
      EXPECT_EQ(race["winner"], "Player");
    } else {
      // An unfinished race would fail here: all six are expected to reach a win or a loss.
      EXPECT_EQ(race["outcome"], "loss") << lines[i];
      EXPECT_GT(race["place"], 1);
      EXPECT_NE(race["winner"], "Player");
      EXPECT_NE(race["winner"], "") << "a rival crossed the line first";
    }
  }
}

TEST(SimulateAtScale, ProgressGivesRacesPerSecondAndTimeLeft) {
  ProgramRun run = runInProcess(simulateArgs({"--jobs", "2"}));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.errLines().size(), 2u) << run.err;
  // Pace and time left depend on the machine, so just their form is checked. regex_match must
  // cover the entire line, so extra text fails too.
  EXPECT_TRUE(std::regex_match(
      run.errLines()[0],
      std::regex(R"(simulate: stage 3 done \(1 of 2 stages\), \d+\.\d races/s, \d+ s left)")))
      << run.err;
}

TEST(RaceRecord, ALineKeepsEveryValueExactly) {
  RaceRecord r;
  // The largest unsigned 64-bit number. The race seed below is also over the signed limit of about
  // 9.22e18, and a double would round both, so seeds must stay unsigned integers in the JSON.
  r.runSeed = 18446744073709551615ull;
  r.race = 41;
  r.seed = 9876543210123456789ull;
  r.result.outcome = RaceResult::Outcome::Loss;
  r.result.stage = 77;
  r.result.placeNumber = 4;
  r.result.place = "4 TH";
  r.result.progressPercent = 99;
  r.result.steps = 2103;
  // 0.02f is not exactly 0.02, so this is about 42.059999 and not 42.06. Written with too few
  // digits, it would fail the exact comparison below.
  r.result.seconds = 2103 * static_cast<double>(0.02f);
  r.result.limit = 600;
  r.result.falls = 12;
  r.result.stuck = {"Enemies/Rival_2", "ChasedEnemies/Chased_1"};
  r.result.winner = "Enemies/Rival_3";
  r.result.highestRise = 17.25f;
  r.result.highestRiser = "Enemies/Rival_4";
  const std::string line = r.toLine();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  RaceRecord back = RaceRecord::fromLine(line);
  // Equal text alone would not show a value already rounded in the first writing, so single fields
  // are also compared with the source record.
  EXPECT_EQ(back.toLine(), line);
  EXPECT_EQ(back.result.seconds, r.result.seconds);
  EXPECT_EQ(back.runSeed, r.runSeed);
  EXPECT_EQ(back.result.stuck, r.result.stuck);
  EXPECT_EQ(back.result.highestRise, r.result.highestRise);
  EXPECT_EQ(back.result.highestRiser, r.result.highestRiser);
  EXPECT_EQ(back.result.summary(), r.result.summary());

  // Text that is no JSON, JSON that is no object, a line cut in half and a field of the wrong type
  // all end in RecordError, so a caller has one type to catch.
  for (const std::string& bad :
       {std::string("not json"), std::string("[1,2]"), line.substr(0, line.size() / 2),
        std::string(R"({"stage":"three"})")})
    EXPECT_THROW(RaceRecord::fromLine(bad), app::RecordError) << bad;
  nlohmann::json noWinner = nlohmann::json::parse(line);
  // A missing field is an error, not a default: a line without its winner must not pass as a race
  // with an empty one.
  noWinner.erase("winner");
  EXPECT_THROW(RaceRecord::fromLine(noWinner.dump()), app::RecordError);
  nlohmann::json oddOutcome = nlohmann::json::parse(line);
  oddOutcome["outcome"] = "draw";
  EXPECT_THROW(RaceRecord::fromLine(oddOutcome.dump()), app::RecordError);
}

TEST(StageCollector, HandsOnStagesInOrderOnceEachIsWhole) {
  // Indices 0 and 1 are the races of stage 5, and 2 and 3 those of stage 6. Each add is followed
  // by a flush, as the collector must hold back whatever is not yet due.
  const std::vector<app::RaceTask> tasks = app::planRaces(5, 6, 2, 1);
  app::StageCollector collector(tasks);
  std::vector<std::string> handed;
  auto emit = [&](int stage, const std::vector<RaceRecord>& records) {
    std::string text = std::to_string(stage) + ":";
    for (const RaceRecord& r : records) text += " " + std::to_string(r.race);
    handed.push_back(text);
  };
  auto record = [](const app::RaceTask& t) {
    RaceRecord r;
    r.result.stage = t.stage;
    r.race = t.race;
    r.seed = t.seed;
    return r;
  };
  // Stage 6 is whole first, then stage 5's races come last first.
  for (size_t i : {3u, 2u, 1u}) {
    collector.add(record(tasks[i]));
    collector.flush(emit);
  }
  EXPECT_TRUE(handed.empty()) << "stage 6 waits for stage 5";
  collector.add(record(tasks[0]));
  collector.flush(emit);
  // One flush hands on both stages, since stage 6 was whole and just waiting. Race 1 of stage 5
  // came before race 0, yet the records are in race order.
  EXPECT_EQ(handed, (std::vector<std::string>{"5: 0 1", "6: 0 1"}));
  // A repeat is refused even after its stage has been handed on.
  EXPECT_THROW(collector.add(record(tasks[0])), app::RecordError) << "a race that came twice";
}

TEST(RacePlan, ShardsAreEqualPartsThatMakeTheWholeRun) {
  const std::vector<app::RaceTask> whole = app::planRaces(1, 3, 5, 9);
  ASSERT_EQ(whole.size(), 15u);
  std::vector<std::pair<int, int>> joined;
  for (int k = 1; k <= 4; ++k) {
    std::vector<app::RaceTask> part = app::planRaces(1, 3, 5, 9, app::Shard{k, 4});
    // 15 races over 4 shards is 3.75 each, so a shard holds 3 or 4.
    EXPECT_GE(part.size(), 3u);
    EXPECT_LE(part.size(), 4u);
    for (const app::RaceTask& t : part) {
      // A seed follows from the run's seed, the stage and the race. The shard plays no part, or
      // merged shards would differ from the whole run.
      EXPECT_EQ(t.seed, app::raceSeed(9, t.stage, t.race));
      joined.emplace_back(t.stage, t.race);
    }
  }
  // Sorted pairs run by stage, then race, like the whole plan. A race left out or planned twice
  // shows as a wrong size or a mismatch.
  std::sort(joined.begin(), joined.end());
  ASSERT_EQ(joined.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i)
    EXPECT_EQ(joined[i], std::make_pair(whole[i].stage, whole[i].race));
}

// Workers take whichever task is free next: every task is raced exactly once, whatever the number
// of workers, and the first race that fails ends the run with its stage and race named.
TEST(RaceWorkers, EveryTaskIsRacedOnceAndAFailureNamesItsRace) {
  const std::vector<app::RaceTask> tasks = app::planRaces(1, 7, 9, 3);
  auto line = [](const app::RaceTask& t) {
    return std::to_string(t.stage) + "/" + std::to_string(t.race);
  };
  // Seven stages of nine races are 63 tasks, so 100 jobs also covers more workers than there is
  // work for.
  for (int jobs : {1, 4, 100}) {
    std::vector<std::string> lines;
    // The callback fills a plain vector without a lock, so it relies on runRaces making these
    // calls one at a time.
    app::runRaces(tasks, jobs, line, [&](const std::string& l) { lines.push_back(l); });
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected;
    for (const app::RaceTask& t : tasks) expected.push_back(line(t));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected) << jobs << " jobs";
  }
  for (int jobs : {1, 4}) {
    try {
      app::runRaces(
          tasks, jobs,
          [&](const app::RaceTask& t) -> std::string {
            if (t.stage == 5 && t.race == 2) throw std::runtime_error("no finish line");
            return line(t);
          },
          [](const std::string&) {});
      ADD_FAILURE() << "the failing race went unnoticed with " << jobs << " jobs";
    } catch (const app::WorkerError& e) {
      // Races count from 0 in the code and from 1 in messages, so the task with race 2 is reported
      // as race 3.
      EXPECT_STREQ(e.what(), "stage 5, race 3: no finish line");
    }
  }
}

// A merge that cannot give the whole run's table says which file and line, or what is missing.
TEST(SimulateAtScale, MergeRefusesLinesThatDoNotMakeOneWholeRun) {
  TempFolder folder;
  ProgramRun half = runInProcess(simulateArgs({"--shard", "1/2", "--jobs", "1"}));
  ASSERT_EQ(half.status, 0) << half.err;
  writeFile(folder / "a.jsonl", half.out);
  // The shard that would complete the first one, but for its run seed of 6. The seed is thus the
  // one reason to refuse the pair.
  ProgramRun other = runInProcess({"simulate", "--stages", "3-4", "--races", "3", "--seed", "6",
                                   "--shard", "2/2", "--jobs", "1"});
  ASSERT_EQ(other.status, 0) << other.err;
  writeFile(folder / "b.jsonl", other.out);
  writeFile(folder / "broken.jsonl", half.outLines()[0] + "\n{\"stage\": 3\n");

  struct Case {
    std::vector<std::string> files;
    std::string named;
  };
  for (const Case& c : std::vector<Case>{
           {{folder / "a.jsonl"}, "has 2 of 3 races: is a shard missing?"},
           {{folder / "a.jsonl", folder / "a.jsonl"}, "a.jsonl line 1: stage 3, race 1 came twice"},
           {{folder / "a.jsonl", folder / "b.jsonl"}, "b.jsonl line 1 is of the run with seed 6"},
           {{folder / "broken.jsonl"}, "broken.jsonl line 2: not a line of JSON"},
       }) {
    std::vector<std::string> args = {"simulate", "merge"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    ProgramRun run = runInProcess(args);
    EXPECT_EQ(run.status, 1) << c.named;
    // Nothing may reach stdout before the refusal, or a partial table could be taken for a result.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

TEST(SimulateAtScale, TheChartIsAPicture) {
  // The chart needs Python's matplotlib, so a machine without it skips the test instead of
  // failing.
  if (std::system("/usr/bin/python3 -c 'import matplotlib' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-matplotlib is not installed (scripts/install-deps.sh installs it)";
  TempFolder folder;
  ProgramRun run = runInProcess({"simulate", "--stages", "3", "--races", "2", "--seed", "5",
                                 "--jobs", "2", "--chart", folder / "chart.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string png = readFile(folder / "chart.png");
  ASSERT_GT(png.size(), 1000u);
  // The eight bytes with which every PNG file begins.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");

  ProgramRun unwritable = runInProcess({"simulate", "--stages", "3", "--races", "1", "--seed", "5",
                                        "--chart", folder / "no/such/folder/chart.png"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("--chart"), std::string::npos) << unwritable.err;
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

}  // namespace
