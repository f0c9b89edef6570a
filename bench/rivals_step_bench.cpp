// One frame of a race holding one physics step on the benchmark course: the real rival
// locomotion (Enemy) on ten runners and the player's (Player) on one, with their rays, pushes,
// moves, delayed calls, animation parameters and respawns.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_course.h"
#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/box_collider.h"
#include "rivals/enemy.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Run force and jumps scale with Speed (a force of Speed x t over a step of t); with the
// course's mass of 1 and drag of 1 the runners cover a few units a second.
constexpr float kSpeed = 400;

// Puts a runner back at its start before it reaches the finish line, so the race never runs
// out of course and no rival finishes (which would remove its component).
class RaceLapReset : public platform::Component {
  ROOFTOP_COMPONENT(RaceLapReset)
 public:
  Vec3 start;
  float endZ = 0;
  int laps = 0;
  void fixedUpdate() override {
    if (object().position().z > endZ) {
      object().setPosition(start);
      ++laps;
    }
  }
};

ROOFTOP_DEFINE_COMPONENT(RaceLapReset)
void RaceLapReset::describe(platform::Describe<RaceLapReset>& d) {
  d.field("laps", &RaceLapReset::laps);
}

struct Race {
  bench::BenchEngine world;
  bench::Course course;
  std::vector<runner::RunnerBody*> runners;  // the Player first, then the ten rivals
  std::vector<RaceLapReset*> laps;

  explicit Race(int warmUpSteps) {
    platform::Engine& engine = world.engine();
    const bench::CourseOptions options;
    // One respawn point at the start of every segment, on its roof: the player's under a
    // "Respawn"-tagged object, the rivals' under "Spawns".
    SceneObject& respawns = engine.createObject("RespawnPoints");
    respawns.setTag(std::string(runner::kRespawnTag));
    SceneObject& spawns = engine.createObject(std::string(runner::kRivalSpawns));
    for (int k = 0; k < options.segments; ++k) {
      const float roof = k % 10 < 5 ? 0.0f : 1.0f;
      const Vec3 at{0, roof + 1, static_cast<float>(k) * options.segmentLength + 2};
      engine.createObject("Point " + std::to_string(k), &respawns).setPosition(at);
      engine.createObject("Spawn " + std::to_string(k), &spawns).setPosition(at);
    }
    course = bench::buildCourse(engine, options, [&](SceneObject& runner, int index) {
      runner.child(0)->child(1)->addComponent<platform::Animator>();
      // The runner's position at its feet, as the runner benchmark lays it out.
      runner.getComponent<platform::BoxCollider>()->center = {0, 0.8f, 0};
      if (index == 0) {
        Player& p = runner.addComponent<Player>();
        p.Speed = kSpeed;
        for (Player::Effect Player::*effect :
             {&Player::Run, &Player::jump, &Player::land, &Player::jumpleft, &Player::jumpright,
              &Player::Speedup, &Player::speedlines, &Player::bigjump})
          p.*effect =
              &engine.createObject("Effect", &runner).addComponent<platform::ParticleSystem>();
        runners.push_back(&p);
      } else {
        Enemy& e = runner.addComponent<Enemy>();
        e.Speed = kSpeed;
        runners.push_back(&e);
      }
      laps.push_back(&runner.addComponent<RaceLapReset>());
    });
    for (size_t i = 0; i < laps.size(); ++i) {
      laps[i]->start = course.starts[i];
      laps[i]->endZ = course.length - 20;
    }
    // Long enough for every runner to cover the course more than once: every list the engine,
    // the physics world and the runners keep has reached its size.
    for (int i = 0; i < warmUpSteps; ++i) world.step();
  }

  double distanceRun() const {
    double z = 0;
    for (size_t i = 0; i < runners.size(); ++i)
      z += laps[i]->laps * static_cast<double>(laps[i]->endZ - course.starts[i].z) +
           (runners[i]->object().position().z - course.starts[i].z);
    return z;
  }
};

constexpr int kWarmUp = 6000;

// Targets: 40 µs per step and no allocation per step once warmed up.
void BM_PhysicsStepRace(benchmark::State& state) {
  Race race(kWarmUp);
  const double before = race.distanceRun();
  bench::AllocationScope allocations;
  for (auto _ : state) race.world.step();
  state.counters["allocs_per_step"] = allocations.perIteration(state.iterations());
  state.counters["runners"] = static_cast<double>(race.runners.size());
  // Units of course covered per runner and step, to show the runners really race.
  state.counters["z_per_runner_step"] =
      (race.distanceRun() - before) /
      (static_cast<double>(race.runners.size()) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepRace)->Unit(benchmark::kMicrosecond);

}  // namespace
