/*
 * Lays the races of a run out as a flat list, each with a seed hashed from run seed, stage and
 * race alone.
 */
#include "apps/race_plan.h"

namespace app {

namespace {

// splitmix64: well spread seeds from neighbouring inputs.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

uint64_t raceSeed(uint64_t runSeed, int stage, int race) {
  return mix(mix(runSeed ^ mix(static_cast<uint64_t>(stage))) ^ static_cast<uint64_t>(race));
}

std::vector<RaceTask> planRaces(int firstStage, int lastStage, int races, uint64_t runSeed,
                                Shard shard) {
  std::vector<RaceTask> tasks;
  // Counts skipped races too and runs on across stages: with 2 races a stage from stage 1, shard 2
  // of 3 takes indexes 1, 4 and so on, which are stage 1 race 1 and stage 3 race 0.
  long index = 0;
  for (int stage = firstStage; stage <= lastStage; ++stage)
    for (int race = 0; race < races; ++race, ++index)
      if (index % shard.count == shard.index - 1)
        tasks.push_back(RaceTask{stage, race, raceSeed(runSeed, stage, race)});
  return tasks;
}

}  // namespace app
