#pragma once
// Counts heap allocations made through the global operator new (the bench program replaces it;
// Bullet's allocations are routed through it by the physics world).
#include <cstdint>

namespace bench {

// Allocations since the program started.
uint64_t allocationCount();

// Allocations made between construction and perIteration()/count().
class AllocationScope {
 public:
  AllocationScope() : start_(allocationCount()) {}
  uint64_t count() const { return allocationCount() - start_; }
  double perIteration(int64_t iterations) const {
    return iterations > 0 ? static_cast<double>(count()) / static_cast<double>(iterations) : 0;
  }

 private:
  uint64_t start_;
};

}  // namespace bench
