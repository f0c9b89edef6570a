#pragma once
// The `rooftop` program: the command line, the data folder, the choice of backend (the window,
// or headless with --headless or without a display), then play in the window, headless play or
// the automation console; or one of the commands `simulate` and `check-content`. Tests run it
// in-process through run().
#include <iosfwd>
#include <memory>
#include <string>

#include "apps/environment.h"

namespace platform::desktop {
class Desktop;
}

namespace app {

struct Options;

class App {
 public:
  explicit App(Environment env = systemEnvironment()) : env_(std::move(env)) {}

  // Exit status: 0; 1 when the data folder or the first scene cannot be used, a console
  // command failed, a headless race did not finish, a simulated race could not be run, the
  // content check found a problem or the --screenshot picture could not be taken; 2 for a wrong
  // option or value. `in` is the script for --script -.
  int run(int argc, const char* const* argv, std::istream& in, std::ostream& out,
          std::ostream& err);

 private:
  // The window, or null with the reason in one line.
  std::unique_ptr<platform::desktop::Desktop> openWindow(const Options& options,
                                                         const std::string& data, bool scripted,
                                                         std::string& whyNot) const;
  Environment env_;
};

}  // namespace app
