#pragma once
// Gathers race records that come in any order and hands them on a stage at a time, in stage
// order and within a stage in race order: whatever order the workers finish in, the table
// and the written lines come out the same.
#include <functional>
#include <map>
#include <vector>

#include "apps/race_plan.h"
#include "apps/race_record.h"

namespace app {

class StageCollector {
 public:
  explicit StageCollector(const std::vector<RaceTask>& tasks);

  // Throws RecordError for a race that is not one of the tasks, or one that came before.
  void add(RaceRecord record);
  // Hands on every stage whose races have all come and whose stages before it were handed on.
  void flush(const std::function<void(int stage, const std::vector<RaceRecord>&)>& emit);
  int stagesLeft() const { return static_cast<int>(stages_.size()); }

 private:
  struct Stage {
    std::map<int, RaceRecord> races;  // by race number
    std::vector<int> expected;        // race numbers, ascending
  };
  std::map<int, Stage> stages_;  // stages not yet handed on
};

}  // namespace app
