// One frame of animation: the eleven runner rigs of a race (outfit and rival models on the
// shipped runner controller, running and jumping) plus the interface animators of the race scene
// (key icons, the chest, nine reward boxes with their coin displays and trail prizes, the camera
// rig), every one of them playing. The frame is the engine's whole frame of a scene that holds
// nothing else. Argument "seen": 1, a camera sees every rig and the pictures are looked at (a
// window); 0, nobody looks (headless play and simulation), and the rigs go unposed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/component_list.h"
#include "apps/game_session.h"
#include "bench/alloc_counter.h"
#include "platform/animation/animator.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/rendering/camera.h"
#include "platform/scene_files/template.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace {

using platform::Animator;
using platform::SceneObject;

constexpr int kRunners = 11;

Animator& interfaceAnimator(platform::Engine& e, const std::string& name, const char* controller) {
  SceneObject& o = e.createObject(name);
  o.addComponent<platform::Image>();
  o.addComponent<platform::CanvasGroup>().alpha = 0;
  e.createObject("Lid", &o);
  e.createObject("Main Camera", &o);
  auto& a = o.addComponent<Animator>();
  a.controller = std::string("animation/controllers/") + controller + ".json";
  a.unscaledTime = true;
  return a;
}

void BM_AnimationFrame(benchmark::State& state) {
  app::registerAllComponents();
  app::GameSession session(ROOFTOP_TEST_ASSETS, 1, platform::AdPolicy::Close);
  platform::Engine& engine = session.engine();
  const bool seen = state.range(0) != 0;
  static_cast<platform::HeadlessBackend&>(session.backend()).setShowsPictures(seen);
  std::vector<Animator*> runners;
  std::vector<Animator*> unlocks;
  engine.openScene("Animation", [&](platform::Engine& e) {
    for (int i = 0; i < kRunners; ++i) {
      const std::string file = i % 2 ? "rivals/rival_model_" + std::to_string(i / 2 % 4) + ".json"
                                     : "outfits/outfit_" + std::to_string(i / 2 % 4) + ".json";
      SceneObject& model = e.instantiate(e.templates().get(file), nullptr);
      runners.push_back(model.getComponent<Animator>());
    }
    for (int i = 1; i <= 3; ++i)
      unlocks.push_back(&interfaceAnimator(e, "Key" + std::to_string(i), "key_icon"));
    unlocks.push_back(&interfaceAnimator(e, "WinChestBox", "chest"));
    for (int i = 0; i < 9; ++i) {
      unlocks.push_back(&interfaceAnimator(e, "Body" + std::to_string(i), "reward_box"));
      unlocks.push_back(&interfaceAnimator(e, "TrailPrize" + std::to_string(i), "trail_prize"));
      interfaceAnimator(e, "CoinDisplay" + std::to_string(i), "coin_display");
    }
    interfaceAnimator(e, "CameraRig", "camera_rig");
    // Behind the runners, who all stand at the origin, looking at them.
    SceneObject& eye = e.createObject("Viewer");
    eye.setPosition({0, 1.5f, -6});
    eye.addComponent<platform::Camera>();
  });
  for (Animator* a : runners) a->setFloat("Move", 2);
  for (Animator* a : unlocks) a->setBool("unlock", true);
  // Some runners in the air, so that cross-fades and several states are in the frame.
  for (size_t i = 0; i < runners.size(); i += 3) {
    runners[i]->setTrigger("Jump");
    runners[i]->setBool("On Air", true);
  }
  for (int i = 0; i < 12; ++i) engine.frame();

  bench::AllocationScope allocations;
  for (auto _ : state) engine.frame();
  state.counters["allocs_per_frame"] = allocations.perIteration(state.iterations());
  state.counters["animators"] = static_cast<double>(engine.findObjectsOfType<Animator>().size());
  long posed = 0;
  for (Animator* a : runners) posed += a->posesWritten() > 0;
  state.counters["rigs_posed"] = static_cast<double>(posed);
}
BENCHMARK(BM_AnimationFrame)->ArgName("seen")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
