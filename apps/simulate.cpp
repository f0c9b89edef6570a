#include "apps/simulate.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "apps/game_session.h"
#include "apps/stage_stats.h"
#include "race/game_manager.h"
#include "race/saved_progress.h"

namespace app {

namespace {

// splitmix64: well spread seeds from neighbouring inputs.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The races worth a second look, one line each, so that they can be found and run again.
std::string oddRace(const RaceResult& result, int race, uint64_t seed) {
  std::string line = "simulate: " + result.summary();
  if (!result.stuck.empty()) {
    line += "; stuck:";
    for (const std::string& runner : result.stuck) line += " " + runner;
  }
  return line + " (race " + std::to_string(race + 1) + ", seed " + std::to_string(seed) + ")";
}

}  // namespace

uint64_t Simulate::raceSeed(uint64_t seed, int stage, int race) {
  return mix(mix(seed ^ mix(static_cast<uint64_t>(stage))) ^ static_cast<uint64_t>(race));
}

RaceResult Simulate::race(const std::string& assetsFolder, int stage, uint64_t seed,
                          double raceLimit) {
  // No rewarded video is asked for between play and the end panel; close is the cheap answer.
  GameSession session(assetsFolder, seed, platform::AdPolicy::Close);
  platform::Engine& engine = session.engine();
  game::setLevelNo(session.prefs(), stage);
  game::GameManager::ResetRaceStatics();
  // Through the loading screen, as `rooftop --headless` plays: the same seed on a save at the
  // same stage runs the same race there.
  session.openFirstScene();
  if (!RaceRun::openRaceScene(engine)) throw RaceError("the game quit before the race");
  RaceRun run(engine, raceLimit);
  run.begin();
  while (run.advance()) {
  }
  return run.result();
}

int Simulate::run(std::ostream& out, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  const SimulateOptions& o = options_;
  out << "simulate: "
      << (o.firstStage == o.lastStage
              ? "stage " + std::to_string(o.firstStage)
              : "stages " + std::to_string(o.firstStage) + "-" + std::to_string(o.lastStage))
      << ", " << o.races << (o.races == 1 ? " race" : " races") << " each, seed " << seed_ << '\n'
      << StageStats::header() << '\n'
      << std::flush;
  const auto began = Clock::now();
  for (int stage = o.firstStage; stage <= o.lastStage; ++stage) {
    const auto stageBegan = Clock::now();
    StageStats stats(stage);
    for (int i = 0; i < o.races; ++i) {
      const uint64_t seed = raceSeed(seed_, stage, i);
      try {
        RaceResult result = race(assets_, stage, seed, raceLimit_);
        stats.add(result);
        if (!result.finished() || !result.stuck.empty()) err << oddRace(result, i, seed) << '\n';
      } catch (const std::exception& e) {
        err << "rooftop: simulate: stage " << stage << ", race " << i + 1 << ": " << e.what()
            << '\n';
        return 1;
      }
    }
    out << stats.row() << '\n' << std::flush;
    const double wall = std::chrono::duration<double>(Clock::now() - stageBegan).count();
    const double total = std::chrono::duration<double>(Clock::now() - began).count();
    char progress[160];
    std::snprintf(progress, sizeof progress,
                  "simulate: stage %d done (%d of %d stages), %.1f s, %.1f s in all\n", stage,
                  stage - o.firstStage + 1, o.lastStage - o.firstStage + 1, wall, total);
    err << progress << std::flush;
  }
  return 0;
}

}  // namespace app
