// The race step of the benchmarks (the player's locomotion on one runner, the rivals' on ten, on
// the benchmark course), timed without the benchmark library so that the same program runs
// natively and, built to WebAssembly, under node: bench/web/race_step.sh sets one against the
// other.
//
//   rooftop_race_step [STEPS]   prints the wall and CPU time of one step, in microseconds
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/race_field.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

// The process's CPU time (node's threads with it: its compiler and collector work for the game).
#ifdef __EMSCRIPTEN__
EM_JS(double, cpuMicros, (), {
  const used = process.cpuUsage();
  return used.user + used.system;
});
#else
double cpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  long steps = 20000;
  if (argc > 1) {
    char* end = nullptr;
    steps = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || steps < 1 || steps > 10'000'000) {
      std::fprintf(stderr, "rooftop_race_step: STEPS must be 1 to 10000000, not \"%s\"\n", argv[1]);
      return 2;
    }
  }
  // As many warm-up steps as the benchmark takes: every list has reached its size.
  bench::RaceField race(bench::Field::PlayerAndRivals, 6000);
  const double before = race.distanceRun();
  const double cpuBefore = cpuMicros();
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < steps; ++i) race.world.step();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  const double cpu = cpuMicros() - cpuBefore;
  const double perRunnerStep =
      (race.distanceRun() - before) /
      (static_cast<double>(race.runners.size()) * static_cast<double>(steps));
  std::printf("race step: %.2f us wall, %.2f us CPU (%ld steps, %.4f units per runner-step)\n",
              spent.count() / static_cast<double>(steps), cpu / static_cast<double>(steps), steps,
              perRunnerStep);
  return 0;
}
