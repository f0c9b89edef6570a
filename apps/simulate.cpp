/*
 * Runs the planned races of a stage range, or reads the lines of earlier runs, and turns either
 * into a table or race lines and, on request, a chart. Both ways a race becomes a RaceRecord, a
 * StageCollector gathers the records, and its flush hands them back stage by stage for writing and
 * printing. When racing, a record travels as one line of text from wherever it was raced to the
 * process that prints and writes files. When merging, the checks on the lines come before the
 * first output. Errors thrown on the way end as a message on err and status 1.
 */
#include "apps/simulate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "apps/game_session.h"
#include "apps/race_plan.h"
#include "apps/race_workers.h"
#include "apps/stage_chart.h"
#include "apps/stage_collector.h"
#include "apps/stage_stats.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A file of race lines, closed (and, when it was only a step towards the chart, removed) when
// the run is over.
class RecordsFile {
 public:
  RecordsFile(const std::string& path, bool temporary) : path_(path), temporary_(temporary) {
    // With no path the object stays closed, and write and finish then do nothing, so callers need
    // not ask whether lines are wanted.
    if (path_.empty()) return;
    file_.open(path_, std::ios::out | std::ios::trunc);
    if (!file_) throw std::runtime_error("cannot write \"" + path_ + "\"");
  }
  ~RecordsFile() {
    if (file_.is_open()) file_.close();
    if (temporary_) std::filesystem::remove(path_);
  }
  bool open() const { return file_.is_open(); }
  const std::string& path() const { return path_; }
  void write(const RaceRecord& record) {
    if (open()) file_ << record.toLine() << '\n';
  }
  void finish() {
    if (!open()) return;
    // Closing writes out what is still buffered, so a full disk shows up here as an error, and the
    // chart script that runs next reads a whole file. The destructor cannot report such a failure.
    file_.close();
    if (file_.fail()) throw std::runtime_error("cannot write \"" + path_ + "\"");
  }

 private:
  std::string path_;
  bool temporary_;
  std::ofstream file_;
};

std::string temporaryRecordsPath() {
  std::string path = (std::filesystem::temp_directory_path() / "rooftop-chart-XXXXXX").string();
  // mkstemp puts the real name in place of the X's and creates the file, so the name is taken from
  // here on. Only the name is kept; RecordsFile opens the file again by path.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary file for the chart");
  ::close(fd);
  return path;
}

// Closes the run's lines and draws the chart from them when one was asked for: the status.
int finish(RecordsFile& records, const std::string& chartFile, std::ostream& err) {
  records.finish();
  if (chartFile.empty()) return 0;
  const std::string failed = drawStageChart(records.path(), chartFile);
  if (failed.empty()) return 0;
  err << "rooftop: simulate: --chart " << chartFile << ": " << failed << '\n';
  return 1;
}

// "1 h 02 min", "3 min 05 s", "12 s".
std::string duration(double seconds) {
  // Rounded to whole seconds before the unit is chosen: 59.6 becomes 60 and reads "1 min 00 s".
  // From an hour on the seconds are dropped, so 3725 reads "1 h 02 min".
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
  else if (s >= 60)
    std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld s", s);
  return text;
}

class Progress {
 public:
  Progress(int stages, long races) : stages_(stages), races_(races), began_(Clock::now()) {}
  // "simulate: stage 7 done (7 of 100 stages), 141.3 races/s, 1 min 05 s left".
  std::string stageDone(int stage, long races) {
    ++stagesDone_;
    racesDone_ += races;
    // The rate is the average since the start: 300 of 1000 races done in 10 s make 30 races/s, and
    // the 700 left need about 23 s. Both divisions are guarded against zero.
    const double wall = std::chrono::duration<double>(Clock::now() - began_).count();
    const double rate = wall > 0 ? static_cast<double>(racesDone_) / wall : 0;
    const double left = rate > 0 ? static_cast<double>(races_ - racesDone_) / rate : 0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "simulate: stage %d done (%d of %d stages), %.1f races/s, %s left", stage,
                  stagesDone_, stages_, rate, duration(left).c_str());
    return line;
  }

 private:
  int stages_;
  long races_;
  Clock::time_point began_;
  int stagesDone_ = 0;
  long racesDone_ = 0;
};

// The races worth a second look, one line each, so that they can be found and run again.
std::string oddRace(const RaceRecord& record) {
  const RaceResult& result = record.result;
  std::string line = "simulate: " + result.summary();
  if (!result.stuck.empty()) {
    line += "; stuck:";
    for (const std::string& runner : result.stuck) line += " " + runner;
  }
  // Races count from 0 inside and from 1 in messages, as in a worker's failure text.
  return line + " (race " + std::to_string(record.race + 1) + ", seed " +
         std::to_string(record.seed) + ")";
}

// The table's row of a stage, with its odd races on `err`.
void printStage(int stage, const std::vector<RaceRecord>& records, std::ostream& out,
                std::ostream& err) {
  StageStats stats(stage);
  for (const RaceRecord& r : records) {
    stats.add(r.result);
    if (!r.result.finished() || !r.result.stuck.empty()) err << oddRace(r) << '\n';
  }
  out << stats.row() << '\n' << std::flush;
}

int defaultJobs() {
#ifdef __EMSCRIPTEN__
  return 1;  // no worker processes in the browser build: its races run in turn
#else
  // hardware_concurrency may answer 0 when the number is not known; one job is the least.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

}  // namespace

uint64_t Simulate::raceSeed(uint64_t seed, int stage, int race) {
  // The namespace is spelled out because the plain name would find this member first and call
  // itself without end.
  return app::raceSeed(seed, stage, race);
}

RaceResult Simulate::race(const std::string& assetsFolder, int stage, uint64_t seed,
                          double raceLimit) {
  // No rewarded video is asked for between play and the end panel; close is the cheap answer.
  GameSession session(assetsFolder, seed, platform::AdPolicy::Close);
  platform::Engine& engine = session.engine();
  // The stage must be in the save before the first scene opens. The statics outlive a session, and
  // one process runs many races in turn, so they are cleared for each.
  game::setLevelNo(session.prefs(), stage);
  game::GameManager::ResetRaceStatics();
  // Through the loading screen, as `rooftop --headless` plays: the same seed on a save at the
  // same stage runs the same race there.
  session.openFirstScene();
  if (!RaceRun::openRaceScene(engine)) throw RaceError("the game quit before the race");
  RaceRun run(engine, raceLimit);
  run.begin();
  // The body is empty because advance does the work and answers false once the race is over.
  while (run.advance()) {
  }
  return run.result();
}

std::string Simulate::headline(int firstStage, int lastStage, int races, uint64_t seed) {
  return "simulate: " +
         (firstStage == lastStage
              ? "stage " + std::to_string(firstStage)
              : "stages " + std::to_string(firstStage) + "-" + std::to_string(lastStage)) +
         ", " + std::to_string(races) + (races == 1 ? " race" : " races") + " each, seed " +
         std::to_string(seed);
}

int Simulate::run(std::ostream& out, std::ostream& err) {
  try {
    // Whatever either way throws, such as an unreadable file or a refused record, becomes a
    // message and status 1 here.
    return options_.merge ? merge(out, err) : simulate(out, err);
  } catch (const std::exception& e) {
    err << "rooftop: simulate: " << e.what() << '\n';
    return 1;
  }
}

int Simulate::simulate(std::ostream& out, std::ostream& err) {
  const SimulateOptions& o = options_;
  const std::vector<RaceTask> tasks =
      planRaces(o.firstStage, o.lastStage, o.races, seed_, Shard{o.shardIndex, o.shardCount});
  const bool shard = o.sharded();
  const bool chart = !o.chartFile.empty();
  RecordsFile records(o.outFile.empty() && chart ? temporaryRecordsPath() : o.outFile,
                      o.outFile.empty());
  // A shard prints no heads, so its output holds race lines only and can be given to merge as it
  // is.
  if (!shard)
    out << headline(o.firstStage, o.lastStage, o.races, seed_) << '\n'
        << StageStats::header() << '\n';
  // The heads go out before runRaces forks, so the workers take no copy of pending text with them,
  // and they show before the first race ends.
  out << std::flush;
  err << std::flush;

  StageCollector collector(tasks);
  Progress progress(collector.stagesLeft(), static_cast<long>(tasks.size()));
  auto emit = [&](int stage, const std::vector<RaceRecord>& stageRecords) {
    for (const RaceRecord& r : stageRecords) {
      if (shard && !records.open()) out << r.toLine() << '\n';
      records.write(r);
    }
    if (!shard) printStage(stage, stageRecords, out, err);
    out << std::flush;
    err << progress.stageDone(stage, static_cast<long>(stageRecords.size())) << '\n' << std::flush;
  };
  // Locals let the race function do without this object; it holds assets by reference, which is
  // fine because runRaces returns before they go.
  const std::string assets = assets_;
  const double limit = raceLimit_;
  const uint64_t runSeed = seed_;
  RaceLine raceLine = [&assets, limit, runSeed](const RaceTask& task) {
    RaceRecord record;
    record.runSeed = runSeed;
    record.race = task.race;
    record.seed = task.seed;
    record.result = race(assets, task.stage, task.seed, limit);
    // Even a race run in this process is turned into text and read back below, so the number of
    // jobs makes no difference to how a record arrives.
    return record.toLine();
  };
  try {
    runRaces(tasks, o.jobs > 0 ? o.jobs : defaultJobs(), raceLine, [&](const std::string& line) {
      // Lines come in the order the races end. Flushing after each one lets a stage out as soon as
      // its turn has come.
      collector.add(RaceRecord::fromLine(line));
      collector.flush(emit);
    });
  } catch (const WorkerError& e) {
    err << "rooftop: simulate: " << e.what() << '\n';
    return 1;
  }
  return finish(records, o.chartFile, err);
}

int Simulate::merge(std::ostream& out, std::ostream& err) {
  const SimulateOptions& o = options_;
  std::vector<RaceRecord> all;
  // Runs parallel to all: both grow by one per accepted line, so origin[i] names the place of
  // all[i].
  std::vector<std::string> origin;  // "FILE line N" of each record
  for (const std::string& file : o.mergeFiles) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("merge: cannot read \"" + file + "\"");
    std::string line;
    // Blank lines are skipped but still counted, so the number in a message matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::string where = file + " line " + std::to_string(number);
      try {
        all.push_back(RaceRecord::fromLine(line));
      } catch (const RecordError& e) {
        throw std::runtime_error("merge: " + where + ": " + e.what());
      }
      origin.push_back(where);
    }
  }
  if (all.empty()) throw std::runtime_error("merge: the files hold no races");

  // The run the lines come from: its seed, stage range and races per stage.
  const uint64_t runSeed = all.front().runSeed;
  // The first starts above the highest stage and the last below the lowest, so the first record
  // sets both.
  int first = SimulateOptions::kLastStage + 1, last = 0, races = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const RaceRecord& r = all[i];
    if (r.runSeed != runSeed)
      throw std::runtime_error("merge: " + origin[i] + " is of the run with seed " +
                               std::to_string(r.runSeed) + ", " + origin[0] + " of seed " +
                               std::to_string(runSeed));
    // The seed is worked out again from run seed, stage and race, so a line whose numbers do not
    // belong together is refused.
    if (r.result.stage < 1 || r.result.stage > SimulateOptions::kLastStage ||
        r.race >= SimulateOptions::kMostRaces ||
        r.seed != raceSeed(runSeed, r.result.stage, r.race))
      throw std::runtime_error("merge: " + origin[i] + " is not a race of the run with seed " +
                               std::to_string(runSeed));
    first = std::min(first, r.result.stage);
    last = std::max(last, r.result.stage);
    races = std::max(races, r.race + 1);
  }
  // The whole plan is rebuilt from the extremes: stages 3 to 5 with 19 as the highest race index
  // make 20 races per stage, 60 in all.
  const std::vector<RaceTask> tasks = planRaces(first, last, races, runSeed);
  StageCollector collector(tasks);
  for (size_t i = 0; i < all.size(); ++i) {
    try {
      collector.add(all[i]);
    } catch (const RecordError& e) {
      throw std::runtime_error("merge: " + origin[i] + ": " + e.what());
    }
  }
  if (all.size() != tasks.size()) {
    std::map<int, int> perStage;
    for (const RaceRecord& r : all) ++perStage[r.result.stage];
    // A stage with no lines at all is looked up too and reads as 0, so a gap in the middle of the
    // range is named.
    for (int stage = first; stage <= last; ++stage)
      if (perStage[stage] != races)
        throw std::runtime_error("merge: stage " + std::to_string(stage) + " has " +
                                 std::to_string(perStage[stage]) + " of " + std::to_string(races) +
                                 " races: is a shard missing?");
  }

  const bool chart = !o.chartFile.empty();
  // The output file is emptied only now, after all input has been read and checked, so a refused
  // merge leaves an earlier file as it was.
  RecordsFile records(o.outFile.empty() && chart ? temporaryRecordsPath() : o.outFile,
                      o.outFile.empty());
  out << headline(first, last, races, runSeed) << '\n' << StageStats::header() << '\n';
  // The collector holds the complete run by now, so one flush hands out all its stages.
  collector.flush([&](int stage, const std::vector<RaceRecord>& stageRecords) {
    for (const RaceRecord& r : stageRecords) records.write(r);
    printStage(stage, stageRecords, out, err);
  });
  return finish(records, o.chartFile, err);
}

}  // namespace app
