#pragma once
// Headless run of a scene other than the race (`--scene NAME`): waits for it to open after the
// loading screen, lets it run for a while and says how that went.
#include <iosfwd>
#include <string>

namespace platform {
class Engine;
}

namespace app {

class HeadlessScene {
 public:
  static constexpr double kOpenLimit = 10;  // seconds of frames for the scene to open
  static constexpr double kRunTime = 5;     // seconds of frames it then runs

  HeadlessScene(platform::Engine& engine, std::string scene)
      : engine_(engine), scene_(std::move(scene)) {}

  // Prints "scene Demo open" once it is, then "scene Demo: 5.00 s, 300 frames" after running
  // it. Returns 0, or 1 when the scene did not open (or failed to load) with a line on `err`.
  int run(std::ostream& out, std::ostream& err);

 private:
  platform::Engine& engine_;
  std::string scene_;
};

}  // namespace app
