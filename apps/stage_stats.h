#pragma once
// The simulate table: one row per stage, summing up that stage's races.
#include <iosfwd>
#include <string>

#include "apps/race_result.h"

namespace app {

class StageStats {
 public:
  explicit StageStats(int stage) : stage_(stage) {}
  void add(const RaceResult& race);

  int stage() const { return stage_; }
  int races() const { return races_; }
  int wins() const { return wins_; }
  int finished() const { return finished_; }
  int unfinished() const { return races_ - finished_; }
  int stuckRaces() const { return stuckRaces_; }
  double winRate() const;       // 0 to 1, over every race
  double meanPlace() const;     // over every race; an unfinished race counts its last place
  double meanSeconds() const;   // over the finished races; 0 when none finished
  double worstSeconds() const;  // the longest finished race; 0 when none finished
  double fallsPerRace() const;
  float highestRise() const { return highestRise_; }  // over every race

  // The column heads, and this stage's row under them.
  static std::string header();
  std::string row() const;

 private:
  int stage_;
  int races_ = 0;
  int wins_ = 0;
  int finished_ = 0;
  int stuckRaces_ = 0;
  long placeSum_ = 0;
  long falls_ = 0;
  double secondsSum_ = 0;
  double worstSeconds_ = 0;
  float highestRise_ = 0;
};

}  // namespace app
