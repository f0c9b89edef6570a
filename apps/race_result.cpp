/*
 * Puts the end of a race into one sentence, chosen by its outcome. Finished races show place and
 * time; those that timed out or quit also show how far the player had come.
 */
#include "apps/race_result.h"

#include <cstdio>

namespace app {

namespace {

// Rounds to two decimals, so 34.5 becomes "34.50 s".
std::string secondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

std::string RaceResult::summary() const {
  const std::string head = "stage " + std::to_string(stage) + ": ";
  const std::string where =
      "place " + place + ", progress " + std::to_string(progressPercent) + "%";
  switch (outcome) {
    case Outcome::Win:
      return head + "WIN, place " + place + ", " + secondsText(seconds);
    case Outcome::Loss:
      return head + "LOSS, place " + place + ", " + secondsText(seconds);
    case Outcome::Unfinished:
      return head + "race did not finish within " + secondsText(limit) + " of game time (" + where +
             ")";
    case Outcome::Quit:
      return head + "the game quit after " + secondsText(seconds) + " (" + where + ")";
    case Outcome::AllStagesDone:
      return head + "every stage is done; there is no race to play";
  }
  // Reached only with a value outside the enumerators, as each of them returns above.
  return head;
}

}  // namespace app
