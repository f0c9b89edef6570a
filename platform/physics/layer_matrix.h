#pragma once
// Which pairs of physics layers (0 to 31) collide: one bit per pair, symmetric.
#include <array>
#include <cstdint>

namespace platform {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  static constexpr bool valid(int layer) { return layer >= 0 && layer < kLayers; }

  bool collide(int a, int b) const { return (ignored_[index(a)] >> index(b) & 1u) == 0; }

  // True when the matrix changed (a repeated call changes nothing and costs two reads).
  bool setIgnored(int a, int b, bool ignore) {
    const uint32_t bitB = 1u << index(b), bitA = 1u << index(a);
    const bool was = (ignored_[index(a)] & bitB) != 0;
    if (was == ignore) return false;
    if (ignore) {
      ignored_[index(a)] |= bitB;
      ignored_[index(b)] |= bitA;
    } else {
      ignored_[index(a)] &= ~bitB;
      ignored_[index(b)] &= ~bitA;
    }
    return true;
  }

 private:
  static constexpr unsigned index(int layer) { return static_cast<unsigned>(layer) & 31u; }
  std::array<uint32_t, kLayers> ignored_{};
};

}  // namespace platform
