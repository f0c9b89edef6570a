#pragma once
// One simulated race as a line of JSON: what `simulate --out` writes, what shards hand back and
// what `simulate merge` reads. The line keeps every number exactly, so that a table made from
// lines is the table of the races themselves.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "apps/race_result.h"

namespace app {

// A line that is not a race record; the message says what is wrong with it.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RaceRecord {
  uint64_t runSeed = 0;  // the --seed of the run the race belongs to
  int race = 0;          // the race's number within its stage, from 0
  uint64_t seed = 0;     // the race's own seed: `rooftop --headless --seed` plays it again
  RaceResult result;     // result.stage is the stage

  // {"stage":3,"race":0,"seed":...,"place":2,"time":41.25,"falls":1,"stuck":[],"winner":"...",
  //  "outcome":"loss","label":"2 ND","run":5}, on one line without a line break.
  std::string toLine() const;
  // Throws RecordError for a line that is not one written by toLine.
  static RaceRecord fromLine(const std::string& line);
};

}  // namespace app
