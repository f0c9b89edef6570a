#include "apps/app.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <random>
#include <variant>

#include "apps/check_content_command.h"
#include "apps/component_list.h"
#include "apps/console.h"
#include "apps/desktop_play.h"
#include "apps/folders.h"
#include "apps/game_session.h"
#include "apps/headless_play.h"
#include "apps/headless_scene.h"
#include "apps/options.h"
#include "apps/simulate.h"
#include "apps/start_error.h"
#include "platform/backends/desktop/desktop.h"

namespace app {

namespace {

// Without --seed every run draws differently; the seed is shown so that a run can be repeated.
uint64_t freshSeed() {
  std::random_device device;
  // The first draw fills the high half and the second the low half: draws of 1 and 2 give
  // 4294967298. The shift leaves the low half zero, so the XOR loses nothing.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::unique_ptr<platform::desktop::Desktop> App::openWindow(const Options& options,
                                                            const std::string& data, bool scripted,
                                                            std::string& whyNot) const {
  // Without a display the window is not tried at all (SDL would fall back to a window nobody
  // sees); its offscreen driver counts only where asked for.
  if (!env_("DISPLAY") && !env_("WAYLAND_DISPLAY") && !env_("SDL_VIDEODRIVER")) {
    whyNot = "no display";
    return nullptr;
  }
  platform::desktop::DesktopOptions d;
  d.assetsDir = assetsFolder(env_);
  d.dataDir = data;
  d.screenshotFile = options.screenshot;
  d.screenshotAfter = options.screenshotAfter;
  // Scripts and screenshots count seconds of play, not of the clock: fixed frames.
  if (scripted || options.screenshot) d.fixedFrameDuration = 1.0f / 60.0f;
  return platform::desktop::Desktop::open(d, whyNot);
}

int App::run(int argc, const char* const* argv, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::variant<Options, int> parsed = parseOptions(argc, argv, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);

  if (options.command == Options::Command::CheckContent)
    return checkContentCommand(assetsFolder(env_), out, err);
  if (options.command == Options::Command::Simulate) {
    app::registerAllComponents();
    const uint64_t seed = options.seed ? *options.seed : freshSeed();
    return Simulate(assetsFolder(env_), options.simulate, seed).run(out, err);
  }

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

  app::registerAllComponents();
  try {
    const uint64_t seed = options.seed ? *options.seed : freshSeed();
    const std::string data = dataFolder(options, env_);
    std::unique_ptr<platform::desktop::Desktop> window;
    if (!options.headless) {
      std::string whyNot;
      window = openWindow(options, data, script != nullptr, whyNot);
      if (!window) {
        if (options.screenshot) {
          err << "rooftop: --screenshot: " << whyNot << "; no picture can be taken\n";
          return 1;
        }
        err << "rooftop: " << whyNot << ": playing headless\n";
      }
    }
    platform::desktop::Desktop* desktop = window.get();
    // On the heap: in the browser the session outlives this call (see below).
    auto owned = std::make_unique<GameSession>(data, assetsFolder(env_), seed, options.ads, err,
                                               std::move(window));
    GameSession& session = *owned;
    session.openFirstScene(options.scene.value_or("Main"));
    if (script) {
      const int status = Console(session.engine(), &session.ads()).run(*script, out, err);
      if (desktop && !desktop->screenshotError().empty()) {
        err << "rooftop: " << desktop->screenshotError() << '\n';
        return status ? status : 1;
      }
      return status;
    }
#ifdef __EMSCRIPTEN__
    // The page's frames run after this call has returned, on a stack that no longer holds its
    // locals: the session and its play are kept for the life of the page.
    if (desktop) return (new DesktopPlay(owned.release()->engine(), *desktop))->run(err);
#else
    if (desktop) return DesktopPlay(session.engine(), *desktop).run(err);
#endif
    if (options.scene && *options.scene != "Main")
      return HeadlessScene(session.engine(), *options.scene).run(out, err);
    return HeadlessPlay(session.engine(), seed).run(out, err);
  } catch (const StartError& e) {
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
