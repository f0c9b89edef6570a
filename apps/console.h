#pragma once
// The automation console: one command a line, one JSON answer a line.
//
//   scene                                   the open scene's name and build index
//   prefs get KEY | prefs set KEY int|float VALUE | prefs clear
//   seed N                                  random draws from here on are reproducible
//   ads complete | ads close                what the next rewarded videos do
//   run SECONDS                             round(SECONDS x 60) frames at the headless pace
//   run-until OBJECT active|inactive [TIMEOUT]   frames until the object is (in)active; fails
//                                           after TIMEOUT seconds of frames (default 60)
//   press OBJECT                            click the active, interactable button
//   call OBJECT KIND METHOD [ARG]           call a registered method by name
//   set OBJECT KIND FIELD VALUE             set a public field as the scene file would
//   move OBJECT X Y Z                       put the object at that world position
//   inspect OBJECT                          flags, position, children, fields
//   log                                     log lines written since the last `log`
//   quit
//
// Every answer has "ok"; a failed command answers {"ok": false, "error": "..."}. Blank lines
// and lines starting with '#' are skipped.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "apps/console_tokenizer.h"
#include "apps/json_numbers.h"

namespace platform {
class Engine;
class LocalAdService;
class SceneObject;
}  // namespace platform

namespace app {

class Console {
 public:
  // Frames per second of `run`: the headless pace.
  static constexpr double kFramesPerSecond = 60;
  static constexpr double kDefaultTimeout = 60;  // seconds of frames, for run-until
  // Longest single `run` or run-until timeout, so that a slip (`run 1e9`) cannot hang a job.
  static constexpr double kLongestRun = 24 * 3600;

  // `ads` may be null; the `ads` command then fails.
  explicit Console(platform::Engine& engine, platform::LocalAdService* ads = nullptr);

  // Runs one command. Never throws: every failure is an answer with "ok": false.
  Answer execute(std::string_view line);
  // After `quit`, or once the game itself asked to quit.
  bool finished() const { return finished_; }

  // Reads and answers commands until `quit`, the game quitting, the end of input or the first
  // failure. Returns the exit status: 0, or 1 after a failure (also named on `err`).
  int run(std::istream& in, std::ostream& out, std::ostream& err);

 private:
  Answer dispatch(std::string_view line);
  Answer scene(const std::vector<Token>& words);
  Answer prefs(const std::vector<Token>& words);
  Answer seed(const std::vector<Token>& words);
  Answer ads(const std::vector<Token>& words);
  Answer run(const std::vector<Token>& words);
  Answer runUntil(const std::vector<Token>& words);
  Answer press(const std::vector<Token>& words);
  Answer call(const std::vector<Token>& words);
  Answer set(std::string_view line);
  Answer move(const std::vector<Token>& words);
  Answer inspect(const std::vector<Token>& words);
  Answer log(const std::vector<Token>& words);
  Answer quit(const std::vector<Token>& words);

  platform::SceneObject& object(const Token& word) const;
  // Whole frames for a duration in seconds given on the command line.
  long frames(const Token& word, const char* what) const;
  // One frame; false once the game asked to quit.
  bool step();
  Answer ranFor(long count) const;

  platform::Engine& engine_;
  platform::LocalAdService* ads_;
  bool finished_ = false;
};

}  // namespace app
