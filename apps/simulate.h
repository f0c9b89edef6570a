#pragma once
// `rooftop simulate`: many headless races per stage, each from a throw-away in-memory save, and
// a table of how they went; split over the machine's cores, over shards on other machines
// (`--shard K/N`, then `simulate merge`), with a line of JSON per race and a chart on request.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "apps/options.h"
#include "apps/race_record.h"
#include "apps/race_result.h"
#include "apps/race_run.h"

namespace app {

class Simulate {
 public:
  Simulate(std::string assetsFolder, SimulateOptions options, uint64_t seed,
           double raceLimit = RaceRun::kTimeLimit)
      : assets_(std::move(assetsFolder)), options_(options), seed_(seed), raceLimit_(raceLimit) {}

  // Runs the races, side by side in `jobs` worker processes. Prints on `out` a line with the
  // range and the seed, the column heads, and a row per stage in stage order as soon as that
  // stage and those before it are done; the table is the same whatever the number of jobs. A
  // shard prints its races' lines of JSON on `out` instead (or writes them to --out). Progress
  // (stages done, races per second, time left) and the races worth a second look go to `err`.
  // Merge reads shards' lines and prints the table of the whole run. Returns 0, or 1 when a
  // race could not be run, a file could not be read or written, or the chart failed (the
  // message on `err`).
  int run(std::ostream& out, std::ostream& err);

  // The seed of race `race` (from 0) of `stage`: a stage's races are the same whatever range
  // they are run in.
  static uint64_t raceSeed(uint64_t seed, int stage, int race);
  // One race at `stage` from an empty save: "LevelNo" set, the race-wide statics cleared, the
  // loading screen opened, which loads "Main", play pressed, frames until the end panel or the
  // limit. It is the race `rooftop --headless --seed SEED` plays on a save at that stage.
  static RaceResult race(const std::string& assetsFolder, int stage, uint64_t seed,
                         double raceLimit = RaceRun::kTimeLimit);

 private:
  int simulate(std::ostream& out, std::ostream& err);
  int merge(std::ostream& out, std::ostream& err);
  // The table's first line: "simulate: stages 1-20, 20 races each, seed 5".
  static std::string headline(int firstStage, int lastStage, int races, uint64_t seed);

  std::string assets_;
  SimulateOptions options_;
  uint64_t seed_;
  double raceLimit_;
};

}  // namespace app
