// How the cost of a race step grows with the course and the field: the race field of
// BM_PhysicsStepRace (the player's locomotion on one runner, the rivals' on the others) on
// longer courses and with more runners. Targets: 10,000 boxes at most 3 times the 300-box step,
// 200 runners at most 20 times the 11-runner step, no allocation per step throughout.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/race_field.h"

namespace {

constexpr int kWarmUp = 3000;
constexpr int kBoxesPerSegment = 6;

void runField(benchmark::State& state, const bench::CourseOptions& options) {
  bench::RaceField race(bench::Field::PlayerAndRivals, kWarmUp, options);
  const double before = race.distanceRun();
  bench::AllocationScope allocations;
  for (auto _ : state) race.world.step();
  state.counters["allocs_per_step"] = allocations.perIteration(state.iterations());
  state.counters["static_boxes"] = race.course.staticBoxes;
  state.counters["runners"] = static_cast<double>(race.runners.size());
  state.counters["z_per_runner_step"] =
      (race.distanceRun() - before) /
      (static_cast<double>(race.runners.size()) * static_cast<double>(state.iterations()));
}

// Eleven runners on 300, 1,000, 3,000 and 10,000 static boxes.
void BM_ScaleBoxes(benchmark::State& state) {
  bench::CourseOptions options;
  options.segments = static_cast<int>(state.range(0)) / kBoxesPerSegment;
  runField(state, options);
}
BENCHMARK(BM_ScaleBoxes)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 11, 50 and 200 runners on 300 static boxes.
void BM_ScaleRunners(benchmark::State& state) {
  bench::CourseOptions options;
  options.runners = static_cast<int>(state.range(0));
  runField(state, options);
}
BENCHMARK(BM_ScaleRunners)->Arg(11)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
