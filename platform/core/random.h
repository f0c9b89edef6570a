#pragma once
// Seedable random whole numbers; the same seed gives the same draws on every machine.
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
  void setSeed(uint64_t seed);
  // Uniform over lo..hi, both ends included; lo when hi < lo.
  int range(int lo, int hi);
  // Uniform over lo..hi-1, the upper end excluded; lo when hi <= lo.
  int rangeExclusive(int lo, int hi) { return hi <= lo ? lo : range(lo, hi - 1); }

 private:
  uint64_t next();
  uint64_t state_[4] = {};
};

}  // namespace platform
