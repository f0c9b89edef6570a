#pragma once
// How one race ended, as headless play prints it and simulate counts it.
#include <string>
#include <vector>

namespace app {

struct RaceResult {
  enum class Outcome {
    Win,            // the win panel came with the end panel
    Loss,           // the lose panel came with the end panel
    Unfinished,     // no end panel within the time limit
    Quit,           // the game quit before the end
    AllStagesDone,  // stage 101: there is no play button and no race
  };
  Outcome outcome = Outcome::Unfinished;
  int stage = 0;                   // the stage raced, as the save held it when play was pressed
  int placeNumber = 0;             // the player's place after the last standings pass
  std::string place;               // as the race label shows it: "3 RD"
  int progressPercent = 0;         // the progress bar, in whole percent (rounded down)
  long steps = 0;                  // physics steps since play was pressed
  double seconds = 0;              // game time of those steps
  double limit = 0;                // the time limit the race ran under, in game seconds
  int falls = 0;                   // falls into fog of every runner
  std::vector<std::string> stuck;  // runners that got stuck
  std::string winner;              // the first runner over the finish line; empty when none
  float highestRise = 0;           // the highest any runner rose above the course under it
  std::string highestRiser;        // that runner

  bool finished() const { return outcome == Outcome::Win || outcome == Outcome::Loss; }
  // "stage 1: WIN, place 1 ST, 34.56 s", or a line saying why there was no end.
  std::string summary() const;
};

}  // namespace app
