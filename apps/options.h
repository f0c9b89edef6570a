#pragma once
// The command line of `rooftop`.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/local_ad_service.h"

namespace app {

// `rooftop simulate --stages A-B --races N [--seed S] [--jobs N] [--shard K/N] [--out FILE]
// [--chart FILE]`, or `rooftop simulate merge FILES... [--out FILE] [--chart FILE]`.
struct SimulateOptions {
  static constexpr int kLastStage = 100;
  static constexpr int kMostRaces = 100000;
  static constexpr int kMostJobs = 1024;
  int firstStage = 1;
  int lastStage = 1;
  int races = 1;
  int jobs = 0;                         // races side by side; 0: as many as the machine has cores
  int shardIndex = 1;                   // --shard K/N: K, from 1
  int shardCount = 1;                   // N; 1: the whole run
  std::string outFile;                  // --out: one line of JSON per race
  std::string chartFile;                // --chart: a picture of the table
  std::vector<std::string> mergeFiles;  // simulate merge: the shards' lines
  bool merge = false;
  bool sharded() const { return shardCount > 1 || shardIndex > 1; }
};

struct Options {
  enum class Command {
    Play,          // no command: the game, headless or with the automation console
    Simulate,      // simulate
    CheckContent,  // check-content
  };
  Command command = Command::Play;
  SimulateOptions simulate;
  bool headless = false;                                  // --headless
  std::optional<std::string> dataDir;                     // --data-dir DIR
  std::optional<uint64_t> seed;                           // --seed N
  platform::AdPolicy ads = platform::AdPolicy::Complete;  // --ads complete|close
  std::optional<std::string> script;                      // --script FILE ("-": standard input)
  std::optional<std::string> scene;       // --scene NAME: opened after the loading screen
  std::optional<std::string> screenshot;  // --screenshot FILE (a PNG)
  double screenshotAfter = 0;             // --after SECONDS
};

// The stage range of --stages: "A-B" or a single stage "A", 1 <= A <= B <= 100; nothing when
// the text is not one.
std::optional<std::pair<int, int>> parseStageRange(const std::string& text);
// The shard of --shard: "K/N" with 1 <= K <= N <= kMostRaces * 100.
std::optional<std::pair<int, int>> parseShard(const std::string& text);

// The options to run with, or the exit status when the command line alone settles the run:
// 0 after --help or --version (printed on `out`), 2 after a wrong option or value (one line on
// `err` naming it). Nothing outside the command line is touched, except that a script file is
// checked to be readable.
std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err);

}  // namespace app
