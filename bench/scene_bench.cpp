// Loading the shipped race scene (and building its course at the race start), and one frame of
// an empty scene: the fixed cost of the engine around the game.
#include <benchmark/benchmark.h>

#include <optional>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace {

constexpr int kRaceScene = 1;

// One iteration: the race scene file read into objects, awake and the first frame (race start:
// the course of stage 3 is assembled). The previous scene's removal is outside the measure.
void BM_LoadRaceScene(benchmark::State& state) {
  app::registerAllComponents();
  std::optional<app::GameSession> session;
  for (auto _ : state) {
    state.PauseTiming();
    session.reset();
    session.emplace(ROOFTOP_TEST_ASSETS, 3, platform::AdPolicy::Close);
    game::setLevelNo(session->prefs(), 3);
    game::GameManager::ResetRaceStatics();
    state.ResumeTiming();
    session->engine().loadSceneNow(kRaceScene);
    session->engine().frame();
  }
}
BENCHMARK(BM_LoadRaceScene)->Unit(benchmark::kMillisecond);

// One frame of a scene with nothing in it: every phase of the frame order, no work inside.
void BM_EmptySceneFrame(benchmark::State& state) {
  app::registerAllComponents();
  app::GameSession session(ROOFTOP_TEST_ASSETS, 1, platform::AdPolicy::Close);
  session.engine().openScene("Empty", [](platform::Engine&) {});
  for (auto _ : state) session.engine().frame();
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kNanosecond);

}  // namespace
