// The colour-grading effect's per-frame hand-over and pass, on the headless recorder, with the
// heap allocations it makes (none once the material has seen each property).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_texture.h"
#include "platform/runtime/local_services.h"
#include "presentation/color_grading.h"

namespace {

void BM_ColorGradingPass(benchmark::State& state) {
  platform::HeadlessBackend backend;
  auto prefs = platform::makeMemoryPreferences();
  platform::LocalServices services;
  std::unique_ptr<platform::Engine> made =
      platform::makeEngine(backend, *prefs, services, ROOFTOP_TEST_ASSETS);
  platform::Engine& engine = *made;
  platform::Material material("Grading");
  game::ColorGrading* grading = nullptr;
  engine.openScene("Bench", [&](platform::Engine& e) {
    platform::SceneObject& cam = e.createObject("Main Camera");
    cam.addComponent<platform::Camera>();
    grading = &cam.addComponent<game::ColorGrading>();
    grading->material = &material;
    grading->Blur = 0.3f;
    grading->Sharpness = 0.5f;
  });
  platform::RenderTexture source(1080, 1920, "source"), destination(1080, 1920, "destination");
  grading->onRenderImage(source, destination);  // the material's first sight of each property
  bench::AllocationScope allocations;
  for (auto _ : state) {
    grading->onRenderImage(source, destination);
  }
  state.counters["allocs_per_frame"] = allocations.perIteration(state.iterations());
}
BENCHMARK(BM_ColorGradingPass)->Unit(benchmark::kNanosecond);

}  // namespace
