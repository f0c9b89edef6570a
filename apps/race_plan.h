#pragma once
// Which races a simulate run races: every stage of the range, `races` races each, in stage
// order; a shard takes every N-th of them, so that the N shards are equal parts of the work.
#include <cstdint>
#include <vector>

namespace app {

struct RaceTask {
  int stage = 0;
  int race = 0;       // from 0 within the stage
  uint64_t seed = 0;  // the race's own seed
};

struct Shard {
  int index = 1;  // K of K/N, from 1
  int count = 1;  // N
};

// The seed of race `race` (from 0) of `stage`: a stage's races are the same whatever range or
// shard they are run in.
uint64_t raceSeed(uint64_t runSeed, int stage, int race);

// The races of shard K of N (1/1: every race), in stage order and, within a stage, race order.
std::vector<RaceTask> planRaces(int firstStage, int lastStage, int races, uint64_t runSeed,
                                Shard shard = {});

}  // namespace app
