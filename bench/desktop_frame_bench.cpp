// One frame of the race in the desktop window at 540 x 960 on SDL's offscreen driver with
// Mesa's software OpenGL: the game's frame, the 3D view with its shadow pass, the screen
// effects and the present. CPU time per frame, and the draw calls of a frame as `draw_calls`.
// BM_DesktopFrame races; BM_DesktopFrameShop stands at the start with the shop open, its
// preview drawn by a second camera into the panel's picture; BM_DesktopFrameReward shows the
// reward screen with the runner to be won drawn by its camera. BM_DesktopFrameNoPreviews races
// with the screens' cameras and models taken out of the scene: what the hidden previews cost
// is the difference to BM_DesktopFrame. BM_DesktopFrameHidden stands at the start with the
// window minimised: real time per frame against CPU time per frame shows whether a hidden
// window waits or spins.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "apps/press_button.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "rewards/level_complete_shop_manager.h"

namespace {

enum class Scene { Race, RaceWithoutPreviews, Shop, Reward, Hidden };

void desktopFrames(benchmark::State& state, Scene scene) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  app::registerAllComponents();
  std::string folder = (std::filesystem::temp_directory_path() / "rooftop-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::desktop::DesktopOptions options;
  options.assetsDir = ROOFTOP_TEST_ASSETS;
  options.fixedFrameDuration = 1.0f / 60.0f;
  options.sound = false;
  std::string whyNot;
  auto window = platform::desktop::DesktopBackend::open(options, whyNot);
  if (!window) {
    state.SkipWithError(("no OpenGL 3.3 window: " + whyNot).c_str());
    return;
  }
  window->window().resize(540, 960);
  platform::desktop::DesktopBackend* desktop = window.get();
  std::optional<app::GameSession> session;
  session.emplace(folder, ROOFTOP_TEST_ASSETS, 3, platform::AdPolicy::Close, std::cerr,
                  std::move(window));
  session->openFirstScene();
  platform::Engine& engine = session->engine();
  engine.runSeconds(2.3);
  if (scene == Scene::Race || scene == Scene::RaceWithoutPreviews) {
    if (scene == Scene::RaceWithoutPreviews)
      for (const char* stage : {"ShopStage", "RewardScreen"})
        if (platform::SceneObject* o = engine.find(stage)) engine.destroy(*o);
    app::pressButton(engine, "playeButton");
    engine.runSeconds(2.0);  // racing, the rivals around
  } else if (scene == Scene::Shop) {
    app::pressButton(engine, "ShopPanelOnButton");
    engine.runSeconds(0.5);
  } else if (scene == Scene::Reward) {
    engine.prefs().setInt("rate", 1);  // the screen alone, no rate prompt over it
    if (auto* screen = engine.findObjectOfType<game::LevelCompleteShopManager>())
      screen->GetMyLoot();
    engine.runSeconds(0.5);
  } else {
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&minimised);
    engine.frame();
  }

  long frames = 0, drawCalls = 0;
  for (auto _ : state) {
    engine.frame();
    ++frames;
    drawCalls += desktop->drawCallsLastFrame();
  }
  state.counters["draw_calls"] =
      frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0;
  state.counters["size"] = desktop->screenWidth() * 10000.0 + desktop->screenHeight();
  session.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void BM_DesktopFrame(benchmark::State& state) {
  desktopFrames(state, Scene::Race);
}
void BM_DesktopFrameNoPreviews(benchmark::State& state) {
  desktopFrames(state, Scene::RaceWithoutPreviews);
}
void BM_DesktopFrameShop(benchmark::State& state) {
  desktopFrames(state, Scene::Shop);
}
void BM_DesktopFrameReward(benchmark::State& state) {
  desktopFrames(state, Scene::Reward);
}
void BM_DesktopFrameHidden(benchmark::State& state) {
  desktopFrames(state, Scene::Hidden);
}

BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DesktopFrameNoPreviews)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DesktopFrameShop)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DesktopFrameReward)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DesktopFrameHidden)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
