#pragma once
// Headless play without a script: from the loading screen on, the game plays the stage the
// save holds, as a player who only presses play would. The standings are printed as they
// change and one summary line at the end.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "apps/race_run.h"

namespace platform {
class Engine;
}

namespace app {

class HeadlessPlay {
 public:
  // `raceLimit`: game seconds after play was pressed within which the race must end.
  HeadlessPlay(platform::Engine& engine, uint64_t seed, double raceLimit = RaceRun::kTimeLimit)
      : engine_(engine), seed_(seed), raceLimit_(raceLimit) {}

  // Opens the race (waiting for "Main" when another scene is open), presses its play control
  // and runs frames until the end panel shows. Prints, on `out`, a line naming the stage and
  // the seed, "place 3 RD  progress 41%" whenever the standings change, and the summary
  // ("stage 1: WIN, place 1 ST, 34.56 s"). Returns the exit status: 0 after a win, a loss, at
  // stage 101 (no race) or when the game quit; 1 when the race did not finish within the limit,
  // the race scene did not open, or the scene lacks what the race is driven by (on `err`).
  int run(std::ostream& out, std::ostream& err);

 private:
  platform::Engine& engine_;
  uint64_t seed_;
  double raceLimit_;
};

}  // namespace app
