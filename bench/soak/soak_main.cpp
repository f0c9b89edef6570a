// rooftop_soak: many whole races in one process, one after another, with the resident memory
// reported as they go. Memory that grows with the number of races is a leak; the figures at the
// start and the end are what to compare.
//
//   [ROOFTOP_ASSETS=DIR] build/release/rooftop_soak [RACES=1000] [FIRST_STAGE=1] [LAST_STAGE=20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/component_list.h"
#include "apps/simulate.h"

namespace {

// Resident memory of this process in MiB, from /proc/self/status.
double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

int argument(int argc, char** argv, int index, int fallback) {
  if (argc <= index) return fallback;
  char* end = nullptr;
  long value = std::strtol(argv[index], &end, 10);
  if (*end != '\0' || value < 1 || value > 1000000) {
    std::cerr << "rooftop_soak: \"" << argv[index] << "\" is not a whole number from 1\n";
    std::exit(2);
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  const int races = argument(argc, argv, 1, 1000);
  const int first = argument(argc, argv, 2, 1);
  const int last = std::max(first, argument(argc, argv, 3, 20));
  app::registerAllComponents();
  // As the program does, ROOFTOP_ASSETS names another assets folder.
  const char* chosen = std::getenv("ROOFTOP_ASSETS");
  const std::string assets = chosen && *chosen ? chosen : ROOFTOP_SOAK_ASSETS;
  const auto started = std::chrono::steady_clock::now();
  std::printf("soak: %d races, stages %d-%d; RSS at start %.1f MiB\n", races, first, last,
              residentMiB());
  int finished = 0;
  double afterFirst = 0;
  for (int i = 0; i < races; ++i) {
    const int stage = first + i % (last - first + 1);
    app::RaceResult result =
        app::Simulate::race(assets, stage, app::Simulate::raceSeed(1, stage, i));
    finished += result.finished();
    if (i == 0) afterFirst = residentMiB();
    if ((i + 1) % 100 == 0 || i + 1 == races) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::printf("soak: %5d races (%d finished), RSS %.1f MiB, %.1f races/s\n", i + 1, finished,
                  residentMiB(), (i + 1) / seconds);
      std::fflush(stdout);
    }
  }
  std::printf("soak: RSS after the first race %.1f MiB, at the end %.1f MiB\n", afterFirst,
              residentMiB());
  return 0;
}
