#pragma once
// `rooftop simulate`: many headless races per stage, each from a throw-away in-memory save, and
// a table of how they went.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "apps/options.h"
#include "apps/race_result.h"
#include "apps/race_run.h"

namespace app {

class Simulate {
 public:
  Simulate(std::string assetsFolder, SimulateOptions options, uint64_t seed,
           double raceLimit = RaceRun::kTimeLimit)
      : assets_(std::move(assetsFolder)), options_(options), seed_(seed), raceLimit_(raceLimit) {}

  // Runs the races one after another, each in an engine of its own (the race-wide statics of
  // the race controller are process-wide, so races never run side by side). Prints on `out` a
  // line with the range and the seed, the column heads, and a row per stage as soon as its
  // races are done; a line per finished stage goes to `err` to show progress. Returns 0, or 1
  // when a race could not be run (the message on `err`).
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
  std::string assets_;
  SimulateOptions options_;
  uint64_t seed_;
  double raceLimit_;
};

}  // namespace app
