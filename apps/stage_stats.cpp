/*
 * Adds race results one at a time into running totals and works out the rates and means only when
 * asked. Each division checks its divisor first, so a stage without races gives 0.
 */
#include "apps/stage_stats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void StageStats::add(const RaceResult& race) {
  ++races_;
  if (race.outcome == RaceResult::Outcome::Win) ++wins_;
  // An unfinished race still counts for place, falls and rise, but its seconds stay out of the
  // mean and the worst time.
  if (race.finished()) {
    ++finished_;
    secondsSum_ += race.seconds;
    worstSeconds_ = std::max(worstSeconds_, race.seconds);
  }
  if (!race.stuck.empty()) ++stuckRaces_;
  placeSum_ += race.placeNumber;
  falls_ += race.falls;
  highestRise_ = std::max(highestRise_, race.highestRise);
}

double StageStats::winRate() const {
  // The cast keeps the fraction: 3 wins in 4 races give 0.75, where whole numbers would give 0.
  return races_ ? static_cast<double>(wins_) / races_ : 0;
}
double StageStats::meanPlace() const {
  return races_ ? static_cast<double>(placeSum_) / races_ : 0;
}
double StageStats::meanSeconds() const {
  return finished_ ? secondsSum_ / finished_ : 0;
}
double StageStats::worstSeconds() const {
  return worstSeconds_;
}
double StageStats::fallsPerRace() const {
  return races_ ? static_cast<double>(falls_) / races_ : 0;
}

std::string StageStats::header() {
  return "stage  races  win rate  mean place  mean time  worst time  falls/race  stuck  "
         "unfinished  highest rise";
}

std::string StageStats::row() const {
  char times[48];
  // Both branches fill 22 characters, so the later columns stay under their heads.
  if (finished_)
    std::snprintf(times, sizeof times, "%8.2f s  %8.2f s", meanSeconds(), worstSeconds());
  else
    std::snprintf(times, sizeof times, "%10s  %10s", "-", "-");
  char line[192];
  std::snprintf(line, sizeof line, "%5d  %5d  %7.1f%%  %10.2f  %s  %10.2f  %5d  %10d  %10.2f m",
                stage_, races_, winRate() * 100, meanPlace(), times, fallsPerRace(), stuckRaces_,
                unfinished(), static_cast<double>(highestRise_));
  return line;
}

}  // namespace app
