#pragma once
// Races side by side in worker processes. Each worker is a fork of this program that takes the
// next task no other worker has taken, races it in an engine of its own (the race-wide state of
// the race controller lives in statics, so one process races one race at a time) and sends back
// one line per race; the lines come back in whatever order the races end.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/race_plan.h"

namespace app {

// A race that could not be run, or a worker that ended without saying why.
class WorkerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Races one task and answers its line (without a line break); throws on a race that cannot be
// run, with the reason as the message.
using RaceLine = std::function<std::string(const RaceTask&)>;

// Runs every task with `race` and hands each line to `take`. With one job (or one task) the
// races run here, in task order; otherwise in min(jobs, tasks) workers. The first failure
// stops the other workers and is thrown as WorkerError, its message naming the stage and race.
void runRaces(const std::vector<RaceTask>& tasks, int jobs, const RaceLine& race,
              const std::function<void(const std::string& line)>& take);

}  // namespace app
