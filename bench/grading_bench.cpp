// The colour-grading effect's per-frame hand-over and pass, on the headless recorder, with the
// heap allocations it makes (none once the material has seen each property).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_texture.h"
#include "platform/runtime/headless_run.h"
#include "presentation/color_grading.h"

namespace {

void BM_ColorGradingPass(benchmark::State& state) {
  platform::HeadlessRun run(ROOFTOP_TEST_ASSETS);
  platform::Engine& engine = *run.engine;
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
