// Console scripts from the fuzzer, against the race scene: every line gets one answer, and a
// frame runs after it, so that whatever `set` and `move` let through reaches physics and the
// game. `run` and `run-until` are held to a single frame to keep each input quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "apps/component_list.h"
#include "apps/console.h"
#include "apps/game_session.h"

namespace {

// As the program does, ROOFTOP_ASSETS names another assets folder.
const char* assetsFolder() {
  const char* chosen = std::getenv("ROOFTOP_ASSETS");
  return chosen && *chosen ? chosen : ROOFTOP_FUZZ_ASSETS;
}

constexpr int kMostLines = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (app::registerAllComponents(), true);
  (void)registered;
  app::GameSession session(assetsFolder(), 7, platform::AdPolicy::Complete);
  platform::Engine& engine = session.engine();
  engine.loadSceneNow(1);
  engine.frame();
  app::Console console(engine, &session.ads());
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int lines = 0; lines < kMostLines && std::getline(script, line); ++lines) {
    const std::string command = line.substr(0, line.find(' '));
    if (command == "run" || command == "run-until") {
      engine.frame();
      continue;
    }
    app::Answer answer = console.execute(line);
    // Every answer can be written out as the console writes it.
    (void)answer.dump(-1, ' ', false, app::Answer::error_handler_t::replace);
    if (console.finished()) break;
    engine.frame();
  }
  return 0;
}
