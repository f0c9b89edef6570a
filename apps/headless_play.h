#pragma once
// Headless play without a script: the game runs from its first scene on its own, and a summary
// is printed at the end.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace platform {
class Engine;
}

namespace app {

class HeadlessPlay {
 public:
  // How long the race scene is played: seconds of game time after it opened. The clock is also
  // held to as many seconds of frames, so that a stopped game time (time scale 0) cannot hold
  // the run forever.
  static constexpr double kPlaySeconds = 10;
  // Seconds of frames the race scene may take to open before the run is given up.
  static constexpr double kOpenLimit = 60;
  static constexpr const char* kRaceScene = "Main";

  HeadlessPlay(platform::Engine& engine, uint64_t seed) : engine_(engine), seed_(seed) {}

  // Plays from the open scene until the game quits or the play time is over, then prints one
  // summary line on `out`. Returns the exit status: 0, or 1 when the race scene did not open or
  // a scene could not be loaded (message on `err`).
  int run(std::ostream& out, std::ostream& err);

 private:
  enum class End { Quit, TimeUp };
  void frame();
  std::string summary(End end) const;

  platform::Engine& engine_;
  uint64_t seed_;
  long frames_ = 0;
  bool raceOpen_ = false;
  double raceOpenedAt_ = 0;          // game time
  double raceOpenedAtUnscaled_ = 0;  // seconds of frames
};

}  // namespace app
