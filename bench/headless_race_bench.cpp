// A whole headless race at stage 3 on the shipped race scene, from the scene load to the end
// panel, as `rooftop simulate` runs it: the real course, the rivals, the standings and the
// panels. realtime_factor is game seconds raced per wall second.
//
// BM_RaceWithMenusHidden: what the menus around the race cost while nobody opened them, the same
// race with the pause, the settings and the records as shipped (menus:1) and with their objects
// taken out of the scene before play (menus:0). The two `cpu_per_frame` (seconds of CPU time)
// should not differ beyond the noise of the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "apps/race_run.h"
#include "pause/pause_menu.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace {

constexpr int kStage = 3;
constexpr uint64_t kSeed = 3;  // the same course and the same race every iteration
constexpr int kRaceScene = 1;

using Clock = std::chrono::steady_clock;

// The last race's scene taken down and a fresh engine made, at the stage, the race unopened.
platform::Engine& freshEngine(std::optional<app::GameSession>& session) {
  session.reset();
  session.emplace(ROOFTOP_TEST_ASSETS, kSeed, platform::AdPolicy::Close);
  game::setLevelNo(session->prefs(), kStage);
  game::GameManager::ResetRaceStatics();
  return session->engine();
}

void BM_HeadlessRace(benchmark::State& state) {
  app::registerAllComponents();
  double gameSeconds = 0, wallSeconds = 0;
  long races = 0, finished = 0;
  std::optional<app::GameSession> session;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Engine& engine = freshEngine(session);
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

// The menus' own objects: their components, their panels and the buttons that open them.
constexpr const char* kMenuObjects[] = {"PauseMenu",
                                        "RaceRecords",
                                        "Canvas/PausePanel",
                                        "Canvas/SettingsPanel",
                                        "Canvas/RecordsPanel",
                                        "Canvas/GamePanel/PauseButton",
                                        "Canvas/GamePanel/SettingsButton",
                                        "Canvas/GamePanel/RecordsButton"};

void BM_RaceWithMenusHidden(benchmark::State& state) {
  app::registerAllComponents();
  const bool menus = state.range(0) != 0;
  long frames = 0;
  std::optional<app::GameSession> session;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Engine& engine = freshEngine(session);
    engine.loadSceneNow(kRaceScene);
    engine.frame();
    if (!menus)
      for (const char* path : kMenuObjects)
        if (platform::SceneObject* o = engine.findPath(path)) engine.destroy(*o);
    engine.frame();  // the removals done
    if (!menus && engine.findObjectOfType<game::PauseMenu>()) state.SkipWithError("menus left");
    app::RaceRun race(engine);
    race.begin();
    state.ResumeTiming();

    const long before = engine.time().frameCount();
    while (race.advance()) {
    }
    frames += engine.time().frameCount() - before;
    if (!race.result().finished()) state.SkipWithError("the race did not finish");
  }
  // A rate of the measured (CPU) time, inverted: seconds a frame.
  state.counters["cpu_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames"] =
      static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_RaceWithMenusHidden)->ArgName("menus")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
