#pragma once
// The command line of `rooftop`.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

#include "platform/services/local_ad_service.h"

namespace app {

struct Options {
  bool headless = false;                                  // --headless
  std::optional<std::string> dataDir;                     // --data-dir DIR
  std::optional<uint64_t> seed;                           // --seed N
  platform::AdPolicy ads = platform::AdPolicy::Complete;  // --ads complete|close
  std::optional<std::string> script;                      // --script FILE ("-": standard input)
};

// The options to run with, or the exit status when the command line alone settles the run:
// 0 after --help or --version (printed on `out`), 2 after a wrong option or value (one line on
// `err` naming it). Nothing outside the command line is touched, except that a script file is
// checked to be readable.
std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err);

}  // namespace app
