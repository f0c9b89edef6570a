#include "apps/options.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <ostream>

#include "apps/console_tokenizer.h"

namespace app {

namespace {

// CLI11 validators answer "" for a good value, else the reason.
CLI::Validator check(std::function<std::string(const std::string&)> test) {
  return CLI::Validator([test](std::string& value) { return test(value); }, "");
}

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
  Options options;
  std::string dataDir, seedText, adsText, script;
  CLI::App cli{"Rooftop Race: runners race over the rooftops to the finish line.", "rooftop"};
  cli.add_flag("--headless", options.headless,
               "Play without a window: start the race and print a summary")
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
      ->check(check([](const std::string& v) {
        return parseUnsigned(v) ? std::string()
                                : "expected a whole number from 0 to 18446744073709551615, "
                                  "got \"" +
                                      v + "\"";
      }));
  cli.add_option("--ads", adsText, "What rewarded videos do: watched to the end, or closed early")
      ->type_name("complete|close")
      ->check(check([](const std::string& v) {
        return v == "complete" || v == "close" ? std::string()
                                               : "expected complete or close, got \"" + v + "\"";
      }));
  cli.add_option("--script", script, "Run the automation console on FILE (- for standard input)")
      ->type_name("FILE")
      ->check(check([](const std::string& v) {
        if (v == "-") return std::string();
        std::string reason = CLI::ExistingFile(v);
        if (!reason.empty()) return reason;
        std::ifstream file(v);
        return file ? std::string() : "the file \"" + v + "\" cannot be read";
      }));
  cli.set_version_flag("--version", "rooftop " ROOFTOP_VERSION);

  try {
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
  if (cli.count("--data-dir")) options.dataDir = dataDir;
  if (cli.count("--seed")) options.seed = parseUnsigned(seedText);
  if (cli.count("--script")) options.script = script;
  if (adsText == "close") options.ads = platform::AdPolicy::Close;
  return options;
}

}  // namespace app
