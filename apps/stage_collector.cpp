/*
 * Holds the planned races of each stage and releases a stage once all of them have come. A record
 * is checked against the plan on arrival, and a released stage is erased, so a late duplicate no
 * longer finds its stage and is refused.
 */
#include "apps/stage_collector.h"

#include <algorithm>
#include <string>

namespace app {

StageCollector::StageCollector(const std::vector<RaceTask>& tasks) {
  for (const RaceTask& t : tasks) stages_[t.stage].expected.push_back(t.race);
  for (auto& [stage, s] : stages_) std::sort(s.expected.begin(), s.expected.end());
}

void StageCollector::add(RaceRecord record) {
  const int stage = record.result.stage, race = record.race;
  const std::string name = "stage " + std::to_string(stage) + ", race " + std::to_string(race + 1);
  auto it = stages_.find(stage);
  if (it == stages_.end() ||
      !std::binary_search(it->second.expected.begin(), it->second.expected.end(), race))
    throw RecordError(name + " is not one of the races of this run, or came twice");
  if (!it->second.races.emplace(race, std::move(record)).second)
    throw RecordError(name + " came twice");
}

void StageCollector::flush(
    const std::function<void(int stage, const std::vector<RaceRecord>&)>& emit) {
  std::vector<RaceRecord> ordered;
  while (!stages_.empty()) {
    auto first = stages_.begin();
    Stage& s = first->second;
    // Comparing sizes is enough, because add() lets in only expected races, once each. A first
    // stage with 19 of 20 races holds back complete later ones.
    if (s.races.size() < s.expected.size()) return;
    ordered.clear();
    for (auto& [race, record] : s.races) ordered.push_back(std::move(record));
    const int stage = first->first;
    stages_.erase(first);
    emit(stage, ordered);
  }
}

}  // namespace app
