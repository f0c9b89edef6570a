/*
 * Turns the command line into Options, or into an exit status when the run ends here. Most values
 * are first stored as text, which the validators judge during the parse; after it come the rules
 * that span several options, and then the texts are converted into fields. The conversions
 * dereference their results without a test, because a validator has already accepted the same text
 * with the same parser. A new option therefore needs its validator, its place in the combination
 * rules and its conversion kept in step.
 */
#include "apps/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "apps/console_tokenizer.h"
#include "apps/scene_list.h"

namespace app {

namespace {

// CLI11 validators answer "" for a good value, else the reason.
CLI::Validator check(std::function<std::string(const std::string&)> test) {
  // CLI11 lets a validator rewrite the value, hence the plain reference; the tests take it as
  // const and can only judge it.
  return CLI::Validator([test](std::string& value) { return test(value); }, "");
}

// Makes a CLI11 message fit the one line promised on `err`: "a\nb\n" becomes "a b".
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string seedReason(const std::string& v) {
  return parseUnsigned(v)
             ? std::string()
             : "expected a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
}

// A scene of the list that can follow the loading screen.
std::string sceneReason(const std::string& v) {
  const std::vector<platform::SceneEntry> scenes = sceneList();
  std::string names;
  // Starts at 1, so the first scene of the list is neither accepted nor offered in the message.
  for (size_t i = 1; i < scenes.size(); ++i) {
    if (scenes[i].name == v) return std::string();
    names += (i > 1 ? ", " : "") + scenes[i].name;
  }
  return "expected one of " + names + ", got \"" + v + "\"";
}

}  // namespace

// Without a dash, substr takes the whole text and both ends come from it: "7" gives 7 to 7, "3-10"
// gives 3 to 10.
std::optional<std::pair<int, int>> parseStageRange(const std::string& text) {
  const size_t dash = text.find('-');
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  std::optional<uint64_t> a = parseUnsigned(first), b = parseUnsigned(last);
  // The bound on b holds for a as well, since a is at most b, so both fit an int when narrowed
  // below. "5-3" fails because 5 is more than 3.
  if (!a || !b || *a < 1 || *a > *b || *b > SimulateOptions::kLastStage) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(*a), static_cast<int>(*b));
}

std::optional<std::pair<int, int>> parseShard(const std::string& text) {
  const size_t slash = text.find('/');
  // Unlike a stage range, a shard has no short form: "2" alone is refused.
  if (slash == std::string::npos) return std::nullopt;
  std::optional<uint64_t> k = parseUnsigned(text.substr(0, slash)),
                          n = parseUnsigned(text.substr(slash + 1));
  // The most races a run can have, 100000 * 100 = 10000000. With more shards than that some would
  // be left without a race, and the bound also keeps both numbers within an int.
  constexpr uint64_t kMostShards =
      uint64_t{SimulateOptions::kMostRaces} * SimulateOptions::kLastStage;
  if (!k || !n || *k < 1 || *k > *n || *n > kMostShards) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(*k), static_cast<int>(*n));
}

std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
  Options options;
  // The parse writes into these through references, so they must live as long as `cli` is used.
  // They hold the values as typed until every combination has been checked.
  std::string dataDir, seedText, adsText, script, sceneText;
  CLI::App cli{"Rooftop Race: runners race over the rooftops to the finish line.", "rooftop"};
  // The flag can only switch headless on: with the override disabled, --headless=false is an
  // error.
  cli.add_flag("--headless", options.headless,
               "Play without a window: race the saved stage, print the standings and a summary")
      ->disable_flag_override();
  cli.add_option("--data-dir", dataDir,
                 "Folder of the saved progress (prefs.sqlite) and analytics.jsonl; default "
                 "$XDG_DATA_HOME/rooftop-race, else ~/.local/share/rooftop-race")
      ->type_name("DIR")
      ->check(check([](const std::string& v) {
        return v.empty() ? std::string("the folder name is empty") : std::string();
      }));
  cli.add_option("--seed", seedText, "Seed of the random draws, for runs that repeat exactly")
      ->type_name("N")
      ->check(check(seedReason));
  cli.add_option("--ads", adsText, "What rewarded videos do: watched to the end, or closed early")
      ->type_name("complete|close")
      ->check(check([](const std::string& v) {
        return v == "complete" || v == "close" ? std::string()
                                               : "expected complete or close, got \"" + v + "\"";
      }));
  cli.add_option("--script", script, "Run the automation console on FILE (- for standard input)")
      ->type_name("FILE")
      ->check(check([](const std::string& v) {
        // Must come first, as the dash stands for standard input and need not exist as a file.
        if (v == "-") return std::string();
        std::string reason = CLI::ExistingFile(v);
        if (!reason.empty()) return reason;
        // ExistingFile only shows that the path is a file; opening it shows whether it can be
        // read.
        std::ifstream file(v);
        return file ? std::string() : "the file \"" + v + "\" cannot be read";
      }));
  cli.add_option("--scene", sceneText,
                 "Open the scene NAME after the loading screen (default Main)")
      ->type_name("NAME")
      ->check(check(sceneReason));
  std::string screenshot, afterText;
  cli.add_option("--screenshot", screenshot,
                 "Play in the window, write its picture to FILE (PNG) and exit")
      ->type_name("FILE")
      ->check(check([](const std::string& v) {
        return v.empty() ? std::string("the file name is empty") : std::string();
      }));
  cli.add_option("--after", afterText, "Seconds of play before --screenshot is taken (default 0)")
      ->type_name("SECONDS")
      ->check(check([](const std::string& v) {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it cannot use, so `end` must have reached the
        // terminator: "5s" is refused. The range test also turns away "nan", which fails every
        // comparison, and "inf", while "1e2" passes as 100.
        return !v.empty() && end && *end == '\0' && s >= 0 && s <= 3600
                   ? std::string()
                   : "expected seconds from 0 to 3600, got \"" + v + "\"";
      }));
  cli.set_version_flag("--version", "rooftop " ROOFTOP_VERSION);

  // simulate has a --seed of its own beside the game's, so the two are stored apart and counted on
  // different CLI::App objects.
  std::string stagesText, racesText, simulateSeedText, jobsText, shardText;
  CLI::App* simulate = cli.add_subcommand(
      "simulate", "Run headless races per stage from a throw-away save and print a table");
  simulate->add_option("--stages", stagesText, "The stages to race, A-B or one stage A (1 to 100)")
      ->type_name("A-B")
      ->check(check([](const std::string& v) {
        return parseStageRange(v) ? std::string()
                                  : "expected A-B with 1 <= A <= B <= 100, got \"" + v + "\"";
      }));
  simulate->add_option("--races", racesText, "Races per stage")
      ->type_name("N")
      ->check(check([](const std::string& v) {
        std::optional<uint64_t> n = parseUnsigned(v);
        // `n` is tested before it is read, and the upper bound makes the later cast to int fit.
        return n && *n >= 1 && *n <= SimulateOptions::kMostRaces
                   ? std::string()
                   : "expected a whole number from 1 to " +
                         std::to_string(SimulateOptions::kMostRaces) + ", got \"" + v + "\"";
      }));
  simulate->add_option("--seed", simulateSeedText, "Seed of the races, for tables that repeat")
      ->type_name("N")
      ->check(check(seedReason));
  simulate
      ->add_option("--jobs", jobsText,
                   "Races side by side, each in a process of its own (default: one per core); "
                   "the table is the same whatever the number")
      ->type_name("N")
      ->check(check([](const std::string& v) {
        std::optional<uint64_t> n = parseUnsigned(v);
        // 0 is refused although the field uses it for one job per core; that default is reached by
        // leaving the option out.
        return n && *n >= 1 && *n <= SimulateOptions::kMostJobs
                   ? std::string()
                   : "expected a whole number from 1 to " +
                         std::to_string(SimulateOptions::kMostJobs) + ", got \"" + v + "\"";
      }));
  simulate
      ->add_option("--shard", shardText,
                   "Race only the K-th of N equal parts and print its races as lines of JSON, "
                   "for simulate merge")
      ->type_name("K/N")
      ->check(check([](const std::string& v) {
        return parseShard(v) ? std::string() : "expected K/N with 1 <= K <= N, got \"" + v + "\"";
      }));
  simulate->add_option("--out", options.simulate.outFile, "Write one line of JSON per race to FILE")
      ->type_name("FILE");
  simulate
      ->add_option("--chart", options.simulate.chartFile,
                   "Draw win rate, race times and falls by stage into FILE (PNG)")
      ->type_name("FILE");
  CLI::App* merge = simulate->add_subcommand(
      "merge", "Join the lines of simulate --shard runs (or --out files) into one table");
  merge->add_option("files", options.simulate.mergeFiles, "The shards' lines")
      ->type_name("FILE")
      ->required()
      ->check(CLI::ExistingFile);
  // Options that merge does not know are passed up to simulate, so --out and --chart also work
  // after `simulate merge`. The same goes for --stages and the like, which is why they are refused
  // by hand after the parse.
  merge->fallthrough();
  CLI::App* checkContent =
      cli.add_subcommand("check-content", "Check every scene and template under the assets folder");
  // At most one command; with none, options.command keeps its default, Play.
  cli.require_subcommand(0, 1);

  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one, or --help would end with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "rooftop: " << oneLine(e.what()) << " (see rooftop --help)\n";
    return 2;
  }
  // The options of the game itself mean nothing to the commands.
  for (CLI::App* command : {simulate, checkContent}) {
    // `cli` counts only the game's own options, so this meets `rooftop --ads close simulate` and
    // not the options of simulate itself.
    if (!command->parsed()) continue;
    std::vector<const char*> refused = {"--data-dir", "--script",     "--ads",
                                        "--scene",    "--screenshot", "--after"};
    // simulate accepts the game's --seed as the seed of its races; checking content draws nothing
    // from a seed, so there it is refused.
    if (command == checkContent) refused.push_back("--seed");
    for (const char* option : refused) {
      if (!cli.count(option)) continue;
      err << "rooftop: " << option << " does not go with " << command->get_name()
          << " (see rooftop --help)\n";
      return 2;
    }
  }
  if (cli.count("--after") && !cli.count("--screenshot")) {
    err << "rooftop: --after needs --screenshot (see rooftop --help)\n";
    return 2;
  }
  if (cli.count("--screenshot") && options.headless) {
    err << "rooftop: --screenshot does not go with --headless (see rooftop --help)\n";
    return 2;
  }
  if (simulate->parsed()) {
    options.command = Options::Command::Simulate;
    // Prints the reason and yields status 2, so that each rule below is a single return.
    auto refuse = [&](const char* option, const char* with) {
      err << "rooftop: " << option << " does not go with " << with << " (see rooftop --help)\n";
      return 2;
    };
    if (merge->parsed()) {
      // The races to merge come from files, so options that choose or schedule races have no
      // meaning here. The game's own --seed is another option and needs the separate test that
      // follows.
      for (const char* option : {"--stages", "--races", "--seed", "--jobs", "--shard"})
        if (simulate->count(option)) return refuse(option, "simulate merge");
      if (cli.count("--seed")) return refuse("--seed", "simulate merge");
      options.simulate.merge = true;
    } else {
      // Tested by hand because required() on simulate would demand both options from `simulate
      // merge` too.
      for (const char* option : {"--stages", "--races"})
        if (!simulate->count(option)) {
          err << "rooftop: " << option << " is required (see rooftop --help)\n";
          return 2;
        }
    }
    // merge has already refused --shard by now, so this rule can only meet a plain simulate.
    if (simulate->count("--shard") && simulate->count("--chart"))
      return refuse("--chart", "--shard (chart the merged run)");
#ifdef __EMSCRIPTEN__
    // The chart is drawn by a Python program, and the browser build starts no programs.
    if (simulate->count("--chart")) return refuse("--chart", "the browser build");
#endif
  }
  // From here on --stages and --races are known to be present and valid, which the unchecked
  // dereferences in this block rely on. A merge keeps the defaults of these fields.
  if (simulate->parsed() && !merge->parsed()) {
    if (!jobsText.empty()) options.simulate.jobs = static_cast<int>(*parseUnsigned(jobsText));
    if (!shardText.empty()) {
      // For "2/8" the index is 2 and the count 8; without --shard both stay 1, the whole run.
      auto [k, n] = *parseShard(shardText);
      options.simulate.shardIndex = k;
      options.simulate.shardCount = n;
    }
    auto [first, last] = *parseStageRange(stagesText);
    options.simulate.firstStage = first;
    options.simulate.lastStage = last;
    options.simulate.races = static_cast<int>(*parseUnsigned(racesText));
    if (simulate->count("--seed")) {
      // The seed may stand on either side of the command, but not on both: the assignment from
      // `seedText` below would silently replace the one made here.
      if (cli.count("--seed")) {
        err << "rooftop: --seed is given both before and after simulate (see rooftop --help)\n";
        return 2;
      }
      options.seed = parseUnsigned(simulateSeedText);
    }
  }
  if (checkContent->parsed()) options.command = Options::Command::CheckContent;
  // The count decides, not the text, so an option that was left out leaves its optional empty and
  // the caller can tell the difference.
  if (cli.count("--data-dir")) options.dataDir = dataDir;
  if (cli.count("--seed")) options.seed = parseUnsigned(seedText);
  if (cli.count("--script")) options.script = script;
  if (cli.count("--scene")) options.scene = sceneText;
  if (cli.count("--screenshot")) options.screenshot = screenshot;
  if (cli.count("--after")) options.screenshotAfter = std::strtod(afterText.c_str(), nullptr);
  // Left out or given as "complete", --ads keeps the default policy.
  if (adsText == "close") options.ads = platform::AdPolicy::Close;
  return options;
}

}  // namespace app
