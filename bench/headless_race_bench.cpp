// A whole headless race at stage 3 on the shipped race scene, from the scene load to the end
// panel, as `rooftop simulate` runs it: the real course, the rivals, the standings and the
// panels. realtime_factor is game seconds raced per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "apps/race_run.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace {

constexpr int kStage = 3;
constexpr uint64_t kSeed = 3;  // the same course and the same race every iteration
constexpr int kRaceScene = 1;

void BM_HeadlessRace(benchmark::State& state) {
  app::registerAllComponents();
  using Clock = std::chrono::steady_clock;
  double gameSeconds = 0, wallSeconds = 0;
  long races = 0, finished = 0;
  std::optional<app::GameSession> session;
  for (auto _ : state) {
    // The last race's scene is taken down and a fresh engine made outside the measure.
    state.PauseTiming();
    session.reset();
    session.emplace(ROOFTOP_TEST_ASSETS, kSeed, platform::AdPolicy::Close);
    platform::Engine& engine = session->engine();
    game::setLevelNo(session->prefs(), kStage);
    game::GameManager::ResetRaceStatics();
    state.ResumeTiming();

    const auto began = Clock::now();
    engine.loadSceneNow(kRaceScene);
    engine.frame();  // the race start
    app::RaceRun race(engine);
    race.begin();
    while (race.advance()) {
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - began).count();
    const app::RaceResult result = race.result();
    gameSeconds += result.seconds;
    finished += result.finished();
    ++races;
  }
  state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_s_per_race"] = races ? gameSeconds / static_cast<double>(races) : 0;
  state.counters["finished"] =
      races ? static_cast<double>(finished) / static_cast<double>(races) : 0;
}

BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond);

}  // namespace
