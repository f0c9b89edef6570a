#pragma once
// The `rooftop` program: the command line, the data folder, the choice of backend, then headless
// play or the automation console; or one of the commands `simulate` and `check-content`. Tests run
// it in-process through run().
#include <iosfwd>

#include "apps/environment.h"

namespace app {

class App {
 public:
  explicit App(Environment env = systemEnvironment()) : env_(std::move(env)) {}

  // Exit status: 0; 1 when the data folder or the first scene cannot be used, a console
  // command failed, a headless race did not finish, a simulated race could not be run or the
  // content check found a problem; 2 for a wrong option or value. `in` is the script for --script
  // -.
  int run(int argc, const char* const* argv, std::istream& in, std::ostream& out,
          std::ostream& err);

 private:
  Environment env_;
};

}  // namespace app
