// The standings pass of the race controller with eleven runners (ten rivals and the player):
// time and heap allocations per pass once its lists have grown.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/runtime/headless_run.h"
#include "platform/scene_files/template.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"
#include "rivals/enemy.h"
#include "runner/player.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// The runner classes with their own hooks switched off: they stand where they are put.
class StillRival : public game::Enemy {
  ROOFTOP_COMPONENT(StillRival)
 public:
  void start() override {}
  void fixedUpdate() override {}
};
ROOFTOP_DEFINE_COMPONENT(StillRival)
void StillRival::describe(platform::Describe<StillRival>&) {}

class StillPlayer : public game::Player {
  ROOFTOP_COMPONENT(StillPlayer)
 public:
  void start() override {}
  void fixedUpdate() override {}
  void lateUpdate() override {}
};
ROOFTOP_DEFINE_COMPONENT(StillPlayer)
void StillPlayer::describe(platform::Describe<StillPlayer>&) {}

// Runner layout: model holder (leader marker, animated model), a body, the label holder
// (rank, name).
SceneObject& makeRunner(platform::Engine& e, const std::string& name, bool rival) {
  SceneObject& root = e.createObject(name);
  SceneObject& holder = e.createObject("ModelHolder", &root);
  e.createObject("Leader", &holder);
  e.createObject("Model", &holder).addComponent<platform::Animator>();
  if (rival) {
    e.createObject("Body", &root);
    SceneObject& labels = e.createObject("Labels", &root);
    e.createObject("Rank", &labels).addComponent<platform::Text>();
    e.createObject("Name", &labels).addComponent<platform::Text>();
    root.addComponent<StillRival>();
  } else {
    root.addComponent<StillPlayer>();
  }
  return root;
}

struct RaceScene {
  platform::HeadlessRun run{"assets"};
  platform::Engine& engine = *run.engine;
  game::GameManager* gm = nullptr;

  RaceScene() {
    game::GameManager::ResetRaceStatics();
    game::setLevelNo(*run.prefs, 5);
    engine.openScene("Main", [this](platform::Engine& e) {
      gm = &e.createObject("GameManager").addComponent<game::GameManager>();
      gm->FinishLine = &e.createObject("FinishLine");
      gm->PatternPosition = &e.createObject("PatternPosition");
      gm->PlayerPositiontext = &e.createObject("PlayerPositiontext").addComponent<platform::Text>();
      for (int i = 0; i < 3; ++i)
        gm->Patterns.push_back(&e.templates().add(
            "seg" + std::to_string(i) + ".json",
            R"({"name": "Seg", "children": [{"name": "END", "position": [0, 0, 200]}]})"));
      // Spread along the course, two pairs at exactly the same distance.
      for (int i = 0; i < 10; ++i) {
        SceneObject& rival = makeRunner(e, "Enemy " + std::to_string(i + 1), true);
        float side = (i % 2 == 0) ? 1.0f : -1.0f;
        rival.setPosition({side * 2, 0, 10.0f * static_cast<float>(i / 2 * 2 + 1)});
      }
      makeRunner(e, "Player", false).setPosition({0, 0, 35});
    });
    engine.frame();  // race start and the first pass: every list has grown
    gm->SetCurrentPostion();
  }
};

void BM_StandingsPass(benchmark::State& state) {
  RaceScene scene;
  bench::AllocationScope allocations;
  for (auto _ : state) scene.gm->SetCurrentPostion();
  state.counters["allocs_per_pass"] = allocations.perIteration(state.iterations());
  state.counters["runners"] = static_cast<double>(scene.gm->TotalPlayer.size());
  benchmark::DoNotOptimize(scene.gm->Playerindex);
  game::GameManager::ResetRaceStatics();
}
BENCHMARK(BM_StandingsPass)->Unit(benchmark::kMicrosecond);

}  // namespace
