#include "apps/headless_play.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "platform/core/engine.h"

namespace app {

void HeadlessPlay::frame() {
  engine_.frame();
  ++frames_;
  if (!raceOpen_ && engine_.sceneName() == kRaceScene) {
    raceOpen_ = true;
    raceOpenedAt_ = engine_.time().time();
    raceOpenedAtUnscaled_ = engine_.time().unscaledTime();
  }
}

int HeadlessPlay::run(std::ostream& out, std::ostream& err) {
  const platform::Time& time = engine_.time();
  const double start = time.unscaledTime();
  // A frame-time epsilon: 600 frames of 1/60 s add up to a hair under 10.
  constexpr double kEpsilon = 1e-9;
  try {
    if (engine_.sceneName() == kRaceScene) {
      raceOpen_ = true;
      raceOpenedAt_ = time.time();
      raceOpenedAtUnscaled_ = time.unscaledTime();
    }
    while (!engine_.quitRequested()) {
      if (raceOpen_) {
        if (time.time() - raceOpenedAt_ + kEpsilon >= kPlaySeconds ||
            time.unscaledTime() - raceOpenedAtUnscaled_ + kEpsilon >= kPlaySeconds)
          break;
      } else if (time.unscaledTime() - start + kEpsilon >= kOpenLimit) {
        err << "rooftop: the scene \"" << kRaceScene << "\" did not open within " << kOpenLimit
            << " s; the open scene is \"" << engine_.sceneName() << "\"\n";
        return 1;
      }
      frame();
    }
  } catch (const std::exception& e) {
    err << "rooftop: " << e.what() << '\n';
    return 1;
  }
  out << summary(engine_.quitRequested() ? End::Quit : End::TimeUp) << '\n';
  return 0;
}

std::string HeadlessPlay::summary(End end) const {
  const platform::Time& time = engine_.time();
  char played[64];
  std::snprintf(played, sizeof played, "%.2f s of game time",
                raceOpen_ ? time.time() - raceOpenedAt_ : 0.0);
  std::string line = "headless run: ";
  line += end == End::Quit ? "the game quit" : "play time over";
  line += "; scene \"" + engine_.sceneName() + "\" (build index " +
          std::to_string(engine_.sceneIndex()) + ")";
  if (raceOpen_) line += ", " + std::string(played) + " in \"" + kRaceScene + "\"";
  line += ", " + std::to_string(frames_) + " frames; seed " + std::to_string(seed_);
  return line;
}

}  // namespace app
