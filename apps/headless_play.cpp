/*
 * Drives a RaceRun frame by frame and reports it as text. The race scene has to open first, then
 * begin presses play, then advance is called until it returns false. An exception on the way ends
 * the run with status 1.
 */
#include "apps/headless_play.h"

#include <ostream>
#include <stdexcept>

#include "platform/core/engine.h"

namespace app {

int HeadlessPlay::run(std::ostream& out, std::ostream& err) {
  try {
    if (!RaceRun::openRaceScene(engine_)) {
      out << "the game quit before the race\n";
      return 0;
    }
    RaceRun race(engine_, raceLimit_);
    race.begin();
    out << "stage " << race.result().stage << ", seed " << seed_ << '\n';
    std::string shown;
    // Compares with the last printed text, so standings that hold over many frames give one line.
    auto showStandings = [&] {
      std::string now = race.standings();
      if (now == shown) return;
      shown = now;
      out << now << '\n';
    };
    if (!race.over()) showStandings();
    while (race.advance()) showStandings();
    RaceResult result = race.result();
    // The loop prints nothing for the step on which advance returns false, so a last change is
    // shown here.
    if (result.outcome != RaceResult::Outcome::AllStagesDone) showStandings();
    out << result.summary() << '\n';
    return result.outcome == RaceResult::Outcome::Unfinished ? 1 : 0;
  } catch (const std::exception& e) {
    // A missing object of the race, or a scene file that failed to load on the way.
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
