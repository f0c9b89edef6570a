#pragma once
// The colliders that rays along the world axes look through: a bounding-volume tree laid out flat
// in one array, two nodes to a cache line, its leaves holding a few colliders each with their
// bounds side by side in a second array. A tree of separately allocated nodes costs a cache miss
// a node once a large field no longer fits the cache. The physics world keeps one index for the
// fixed colliders and one for the bodies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/box_ray.h"

namespace platform {

// Bounds along the world axes in single precision, with two numbers of the index in the fourth
// lanes, so that the three axes can be compared in one go.
struct alignas(16) RayBounds {
  float lo[3] = {0, 0, 0};
  uint32_t link = 0;  // a node: its second child, or its first entry; an entry: its leaf
  float hi[3] = {0, 0, 0};
  uint32_t count = 0;  // a node: 0 for an inner node, else the number of its entries

  // The box's bounds rounded outward; a box whose axes are not numbers gets the whole world.
  static RayBounds around(const OrientedBox& box);
};
static_assert(sizeof(RayBounds) == 32);

class RayIndex {
 public:
  using Entry = BoxCollider::State;
  enum class Split { AtMiddle, ByArea };
  RayIndex(Split split, uint32_t leafEntries) : split_(split), leafEntries_(leafEntries) {}

  // Each entry keeps the place of its item (`rayItem`) and its index (`rayIndex`).
  void insert(Entry& e);
  void remove(Entry& e);
  // The entry's box changed: the nodes above it are widened at once.
  void update(Entry& e);
  // The entry's box changed, as every other one's is about to: the tree is refitted before the
  // next ray instead (the bodies, after a step).
  void moved(Entry& e);
  // Brings the tree up to date for the rays that follow.
  void prepare() {
    if (stale_ || refitDue_) catchUp();
  }

  struct Item {
    RayBounds bounds;
    Entry* entry;  // null once removed
  };

  // The root, or null when the index is empty. An inner node's first child follows it.
  const RayBounds* root() const { return nodes_.empty() ? nullptr : nodes_.data(); }
  const RayBounds* nodes() const { return nodes_.data(); }
  const Item* items() const { return items_.data(); }
  size_t size() const { return items_.size() - removed_; }

 private:
  void catchUp();
  void build();
  uint32_t buildRange(uint32_t begin, uint32_t end, uint32_t parent);
  uint32_t splitAtMiddle(uint32_t begin, uint32_t end);
  uint32_t splitByArea(uint32_t begin, uint32_t end, const RayBounds& centres);
  bool fit(uint32_t node);  // false when its bounds were right
  std::vector<Item>::iterator at(uint32_t item) {
    return items_.begin() + static_cast<std::ptrdiff_t>(item);
  }
  void refitFrom(uint32_t node);

  Split split_;
  uint32_t leafEntries_;
  std::vector<RayBounds> nodes_;
  std::vector<uint32_t> parents_;  // of each node; the root's is itself
  std::vector<Item> items_;        // in leaf order once built
  uint32_t removed_ = 0;           // items whose entry left
  uint32_t widened_ = 0;           // paths widened since the last build
  uint32_t refits_ = 0;            // whole refits since the last build
  bool stale_ = false;             // entries joined since the last build
  bool refitDue_ = false;          // entries moved, the tree not yet refitted
};

}  // namespace platform
