// Building the interface's draw lists for the race scene's game panel: the walk of the canvases,
// the pointer's hover test and the painting, on the CPU (the lists are not sent to a GPU).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "platform/backends/desktop/interface/canvas_drawing.h"
#include "platform/backends/desktop/interface/world_tag_drawing.h"
#include "platform/core/engine.h"

namespace {

constexpr int kRaceScene = 1;

void BM_InterfaceDrawLists(benchmark::State& state) {
  app::registerAllComponents();
  app::GameSession session(ROOFTOP_TEST_ASSETS, 3, platform::AdPolicy::Close);
  session.engine().loadSceneNow(kRaceScene);
  session.engine().frame();

  ImGuiContext* context = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  platform::desktop::InterfaceResources resources;
  resources.sprites.withoutTextures();
  resources.assetsDir = ROOFTOP_TEST_ASSETS;
  resources.report = [](const std::string&) {};
  std::string whyNot;
  resources.fonts.load(whyNot);
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // the atlas, built once as the window does
  io.DisplaySize = {540, 960};
  io.DeltaTime = 1.0f / 60.0f;
  const platform::Vec2 screen{540, 960};
  size_t vertices = 0;
  for (auto _ : state) {
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    platform::desktop::drawWorldLabels(list, session.engine(), screen, resources);
    platform::desktop::drawCanvases(list, session.engine(), screen, {{270, 700}, true, nullptr},
                                    resources);
    vertices = static_cast<size_t>(list.VtxBuffer.Size);
    ImGui::Render();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_InterfaceDrawLists)->Unit(benchmark::kMicrosecond);

}  // namespace
