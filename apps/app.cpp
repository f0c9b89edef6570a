#include "apps/app.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <random>
#include <variant>

#include "apps/check_content_command.h"
#include "apps/console.h"
#include "apps/folders.h"
#include "apps/game_session.h"
#include "apps/headless_play.h"
#include "apps/headless_scene.h"
#include "apps/options.h"
#include "apps/simulate.h"
#include "apps/start_error.h"
#include "content/register_all.h"

namespace app {

namespace {

// Without --seed every run draws differently; the seed is shown so that a run can be repeated.
uint64_t freshSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int App::run(int argc, const char* const* argv, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::variant<Options, int> parsed = parseOptions(argc, argv, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);

  if (options.command == Options::Command::CheckContent)
    return checkContentCommand(assetsFolder(env_), out, err);
  if (options.command == Options::Command::Simulate) {
    content::registerAllComponents();
    const uint64_t seed = options.seed ? *options.seed : freshSeed();
    return Simulate(assetsFolder(env_), options.simulate, seed).run(out, err);
  }

  // The window backend comes later; until then every run is headless.
  if (!options.headless) err << "rooftop: no window backend yet: running headless\n";

  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.script) {
    if (*options.script == "-") {
      script = &in;
    } else {
      scriptFile.open(*options.script);
      if (!scriptFile) {
        err << "rooftop: --script: the file \"" << *options.script << "\" cannot be read\n";
        return 2;
      }
      script = &scriptFile;
    }
  }

  content::registerAllComponents();
  try {
    const uint64_t seed = options.seed ? *options.seed : freshSeed();
    GameSession session(dataFolder(options, env_), assetsFolder(env_), seed, options.ads, err);
    session.openFirstScene(options.scene.value_or("Main"));
    if (script) return Console(session.engine(), &session.ads()).run(*script, out, err);
    if (options.scene && *options.scene != "Main")
      return HeadlessScene(session.engine(), *options.scene).run(out, err);
    return HeadlessPlay(session.engine(), seed).run(out, err);
  } catch (const StartError& e) {
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
