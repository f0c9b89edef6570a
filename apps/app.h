#pragma once
// The `rooftop` program: the command line, the data folder, the choice of backend, then headless
// play or the automation console. Tests run it in-process through run().
#include <iosfwd>

#include "apps/environment.h"

namespace app {

class App {
 public:
  explicit App(Environment env = systemEnvironment()) : env_(std::move(env)) {}

  // Exit status: 0; 1 when the data folder or the first scene cannot be used, or a console
  // command failed; 2 for a wrong option or value. `in` is the script for --script -.
  int run(int argc, const char* const* argv, std::istream& in, std::ostream& out,
          std::ostream& err);

 private:
  Environment env_;
};

}  // namespace app
