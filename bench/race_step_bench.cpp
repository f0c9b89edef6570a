// One frame of a race holding one physics step on the benchmark course, with the real runner
// logic on its eleven runners: their rays, pushes, moves, delayed calls, effects, animation
// parameters, respawns and the player's descent assist of the late frame.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/race_field.h"

namespace {

using bench::Field;

constexpr int kWarmUp = 6000;

// Targets: 40 µs per step and no allocation per step once warmed up.
void runRace(benchmark::State& state, Field field) {
  bench::RaceField race(field, kWarmUp);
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
