// One frame of a race holding one physics step on the benchmark course, with the real runner
// logic on its eleven runners: their rays, pushes, moves, delayed calls, effects, animation
// parameters, respawns and the player's descent assist of the late frame.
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
class LapReset : public platform::Component {
  ROOFTOP_COMPONENT(LapReset)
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

ROOFTOP_DEFINE_COMPONENT(LapReset)
void LapReset::describe(platform::Describe<LapReset>& d) {
  d.field("laps", &LapReset::laps);
}

enum class Field { Players, PlayerAndRivals };

struct Race {
  bench::BenchEngine world;
  bench::Course course;
  std::vector<game::RunnerBody*> runners;  // the first is always a Player
  std::vector<LapReset*> laps;

  Race(Field field, int warmUpSteps) {
    platform::Engine& engine = world.engine();
    const bench::CourseOptions options;
    // One respawn point at the start of every segment, on its roof: the player's under a
    // "Respawn"-tagged object, the rivals' under "Spawns".
    SceneObject& respawns = engine.createObject("RespawnPoints");
    respawns.setTag(std::string(game::kRespawnTag));
    SceneObject& spawns = engine.createObject(std::string(game::kRivalSpawns));
    for (int k = 0; k < options.segments; ++k) {
      const float roof = k % 10 < 5 ? 0.0f : 1.0f;
      const Vec3 at{0, roof + 1, static_cast<float>(k) * options.segmentLength + 2};
      engine.createObject("Point " + std::to_string(k), &respawns).setPosition(at);
      engine.createObject("Spawn " + std::to_string(k), &spawns).setPosition(at);
    }
    course = bench::buildCourse(engine, options, [&](SceneObject& runner, int index) {
      runner.child(0)->child(1)->addComponent<platform::Animator>();
      // The runner's position at its feet: a climb ends when the point 0.1 below the position
      // clears the wall's top, and the body must clear it then too.
      runner.getComponent<platform::BoxCollider>()->center = {0, 0.8f, 0};
      if (index == 0 || field == Field::Players) {
        game::Player& p = runner.addComponent<game::Player>();
        p.Speed = kSpeed;
        for (game::Player::Effect game::Player::*effect :
             {&game::Player::Run, &game::Player::jump, &game::Player::land, &game::Player::jumpleft,
              &game::Player::jumpright, &game::Player::Speedup, &game::Player::speedlines,
              &game::Player::bigjump})
          p.*effect =
              &engine.createObject("Effect", &runner).addComponent<platform::ParticleSystem>();
        runners.push_back(&p);
      } else {
        game::Enemy& e = runner.addComponent<game::Enemy>();
        e.Speed = kSpeed;
        runners.push_back(&e);
      }
      laps.push_back(&runner.addComponent<LapReset>());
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
void runRace(benchmark::State& state, Field field) {
  Race race(field, kWarmUp);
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

// Eleven runners with the player's locomotion.
void BM_PhysicsStepWithPlayer(benchmark::State& state) {
  runRace(state, Field::Players);
}
BENCHMARK(BM_PhysicsStepWithPlayer)->Unit(benchmark::kMicrosecond);

// The player's locomotion on one runner, the rivals' on ten.
void BM_PhysicsStepRace(benchmark::State& state) {
  runRace(state, Field::PlayerAndRivals);
}
BENCHMARK(BM_PhysicsStepRace)->Unit(benchmark::kMicrosecond);

}  // namespace
