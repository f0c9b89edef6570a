#include "platform/physics/ray_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
// Steps of bodies refitted before their tree is built anew: bodies that overtake one another
// leave a refitted tree ever looser.
constexpr uint32_t kRefitsPerBuild = 16;

// Bounds that nothing meets: those of a removed entry, and where unions start.
void makeEmpty(RayBounds& b) {
  for (int w = 0; w < 3; ++w) {
    b.lo[w] = kInfinity;
    b.hi[w] = -kInfinity;
  }
}

void widen(RayBounds& into, const RayBounds& b) {
  for (int w = 0; w < 3; ++w) {
    into.lo[w] = std::min(into.lo[w], b.lo[w]);
    into.hi[w] = std::max(into.hi[w], b.hi[w]);
  }
}

bool sameBounds(const RayBounds& a, const RayBounds& b) {
  for (int w = 0; w < 3; ++w)
    if (a.lo[w] != b.lo[w] || a.hi[w] != b.hi[w]) return false;
  return true;
}

// The nearest floats at or below and at or above `v`, near enough: a float more than a rounding
// step of its own size away from `v`.
float lowerFloat(double v) {
  const float f = static_cast<float>(v);
  return f - (std::fabs(f) * 0x1p-23f + 0x1p-126f);
}
float upperFloat(double v) {
  const float f = static_cast<float>(v);
  return f + (std::fabs(f) * 0x1p-23f + 0x1p-126f);
}

// Where the bounds sit along axis `w`, to sort them by; the whole world sits at 0.
float centre(const RayBounds& b, int w) {
  return b.lo[w] == -kInfinity || b.hi[w] == kInfinity ? 0 : (b.lo[w] + b.hi[w]) / 2;
}

// Half the surface of the bounds, what the chance of a ray crossing them goes by. Unbounded
// sides count as very long.
float area(const RayBounds& b) {
  float e[3];
  for (int w = 0; w < 3; ++w) e[w] = b.hi[w] >= b.lo[w] ? std::min(b.hi[w] - b.lo[w], 1e6f) : 0;
  return e[0] * e[1] + e[1] * e[2] + e[2] * e[0];
}

}  // namespace

RayBounds RayBounds::around(const OrientedBox& box) {
  RayBounds b;
  for (int w = 0; w < 3; ++w) {
    double extent = 0;
    if (box.aligned)
      extent = box.half[box.axisOf[w]];
    else
      for (int a = 0; a < 3; ++a) extent += std::fabs(box.axis[a][w]) * box.half[a];
    const double lo = box.center[w] - extent, hi = box.center[w] + extent;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
      // Whatever the exact test makes of such a box, the ray gets to ask it.
      for (int v = 0; v < 3; ++v) {
        b.lo[v] = -kInfinity;
        b.hi[v] = kInfinity;
      }
      return b;
    }
    b.lo[w] = lowerFloat(lo);
    b.hi[w] = upperFloat(hi);
  }
  return b;
}

void RayIndex::insert(Entry& e) {
  e.rayIndex = this;
  e.rayItem = static_cast<uint32_t>(items_.size());
  items_.push_back({RayBounds::around(e.box), &e});
  stale_ = true;
}

void RayIndex::remove(Entry& e) {
  const uint32_t i = e.rayItem;
  e.rayIndex = nullptr;
  items_[i].entry = nullptr;
  makeEmpty(items_[i].bounds);
  ++removed_;
  if (stale_) return;
  refitFrom(items_[i].bounds.link);
  // A build drops the removed items.
  if (removed_ > 16 + size() / 4) stale_ = true;
}

void RayIndex::update(Entry& e) {
  RayBounds& b = items_[e.rayItem].bounds;
  const uint32_t leaf = b.link;
  b = RayBounds::around(e.box);
  b.link = leaf;
  if (stale_) return;
  refitFrom(leaf);
  // Widened paths make a worse tree for rays the more boxes have moved away from their
  // neighbours: a fresh one after a while.
  if (++widened_ > 16 + size() / 4) stale_ = true;
}

void RayIndex::moved(Entry& e) {
  RayBounds& b = items_[e.rayItem].bounds;
  const uint32_t leaf = b.link;
  b = RayBounds::around(e.box);
  b.link = leaf;
  refitDue_ = true;
}

void RayIndex::catchUp() {
  if (!stale_ && refitDue_) {
    // Every box may have moved: the nodes are fitted to them again, children before parents
    // (a child comes after its parent), and now and then the tree is made anew.
    refitDue_ = false;
    if (++refits_ >= kRefitsPerBuild) stale_ = true;
    if (!stale_)
      for (size_t i = nodes_.size(); i-- > 0;) fit(static_cast<uint32_t>(i));
  }
  if (stale_) build();
}

void RayIndex::build() {
  stale_ = false;
  refitDue_ = false;
  widened_ = 0;
  refits_ = 0;
  // The removed items go; the others keep their order.
  if (removed_) {
    std::erase_if(items_, [](const Item& item) { return !item.entry; });
    removed_ = 0;
  }
  nodes_.clear();
  parents_.clear();
  if (items_.empty()) return;
  buildRange(0, static_cast<uint32_t>(items_.size()), kNoParent);
  for (uint32_t i = 0; i < items_.size(); ++i) items_[i].entry->rayItem = i;
}

// Splits the entries in two, down to leaves of a few entries; the entries are reordered so that
// each leaf holds a run of them.
uint32_t RayIndex::buildRange(uint32_t begin, uint32_t end, uint32_t parent) {
  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  nodes_.emplace_back();
  parents_.push_back(parent == kNoParent ? index : parent);
  RayBounds all, centres;
  makeEmpty(all);
  makeEmpty(centres);
  for (uint32_t i = begin; i < end; ++i) {
    const RayBounds& b = items_[i].bounds;
    widen(all, b);
    for (int w = 0; w < 3; ++w) {
      const float c = centre(b, w);
      centres.lo[w] = std::min(centres.lo[w], c);
      centres.hi[w] = std::max(centres.hi[w], c);
    }
  }
  if (end - begin <= leafEntries_) {
    all.link = begin;
    all.count = end - begin;
    nodes_[index] = all;
    for (uint32_t i = begin; i < end; ++i) items_[i].bounds.link = index;
    return index;
  }
  const uint32_t mid =
      split_ == Split::ByArea ? splitByArea(begin, end, centres) : splitAtMiddle(begin, end);
  nodes_[index] = all;
  buildRange(begin, mid, index);  // lands at index + 1
  nodes_[index].link = buildRange(mid, end, index);
  nodes_[index].count = 0;
  return index;
}

// Where to split the entries [begin, end), whose centres lie within `centres`: the split of
// their centres into bins along an axis that leaves the two halves the least bounds to cross,
// weighed by what each holds (the surface area heuristic). Entries whose centres all coincide
// are split in the middle. Returns where the second half starts.
uint32_t RayIndex::splitAtMiddle(uint32_t begin, uint32_t end) {
  RayBounds all;
  makeEmpty(all);
  for (uint32_t i = begin; i < end; ++i) widen(all, items_[i].bounds);
  float middle[3];
  for (int w = 0; w < 3; ++w)
    middle[w] =
        std::isfinite(all.lo[w]) && std::isfinite(all.hi[w]) ? (all.lo[w] + all.hi[w]) / 2 : 0;
  uint32_t beyond[3] = {0, 0, 0};
  for (uint32_t i = begin; i < end; ++i)
    for (int w = 0; w < 3; ++w) beyond[w] += centre(items_[i].bounds, w) > middle[w];
  const uint32_t n = end - begin;
  int bestAxis = -1;
  uint32_t bestGap = n;
  for (int w = 0; w < 3; ++w) {
    if (beyond[w] == 0 || beyond[w] == n) continue;
    const uint32_t gap = beyond[w] > n - beyond[w] ? 2 * beyond[w] - n : n - 2 * beyond[w];
    if (gap < bestGap) {
      bestGap = gap;
      bestAxis = w;
    }
  }
  if (bestAxis < 0) return begin + n / 2;
  const auto second = std::partition(at(begin), at(end), [&](const Item& item) {
    return !(centre(item.bounds, bestAxis) > middle[bestAxis]);
  });
  return static_cast<uint32_t>(second - items_.begin());
}

uint32_t RayIndex::splitByArea(uint32_t begin, uint32_t end, const RayBounds& centres) {
  constexpr int kBins = 16;
  auto binOf = [&centres](const Item& item, int axis) {
    const float lo = centres.lo[axis], extent = centres.hi[axis] - lo;
    const int bin = static_cast<int>((centre(item.bounds, axis) - lo) / extent * kBins);
    return std::clamp(bin, 0, kBins - 1);
  };
  float bestCost = kInfinity;
  int bestAxis = -1, bestBin = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (!(centres.hi[axis] - centres.lo[axis] > 0)) continue;
    RayBounds bins[kBins];
    uint32_t counts[kBins] = {};
    for (RayBounds& b : bins) makeEmpty(b);
    for (uint32_t i = begin; i < end; ++i) {
      const int bin = binOf(items_[i], axis);
      ++counts[bin];
      widen(bins[bin], items_[i].bounds);
    }
    float rightArea[kBins];
    uint32_t rightCount[kBins];
    RayBounds sweep;
    makeEmpty(sweep);
    uint32_t n = 0;
    for (int bin = kBins - 1; bin > 0; --bin) {
      widen(sweep, bins[bin]);
      n += counts[bin];
      rightArea[bin] = area(sweep);
      rightCount[bin] = n;
    }
    makeEmpty(sweep);
    n = 0;
    for (int bin = 0; bin + 1 < kBins; ++bin) {
      widen(sweep, bins[bin]);
      n += counts[bin];
      if (n == 0 || rightCount[bin + 1] == 0) continue;
      const float cost = area(sweep) * static_cast<float>(n) +
                         rightArea[bin + 1] * static_cast<float>(rightCount[bin + 1]);
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestBin = bin + 1;
      }
    }
  }
  if (bestAxis < 0) return begin + (end - begin) / 2;
  const auto second = std::partition(
      at(begin), at(end), [&](const Item& item) { return binOf(item, bestAxis) < bestBin; });
  return static_cast<uint32_t>(second - items_.begin());
}

bool RayIndex::fit(uint32_t node) {
  RayBounds& n = nodes_[node];
  RayBounds fresh;
  makeEmpty(fresh);
  if (n.count) {
    for (uint32_t i = n.link; i < n.link + n.count; ++i) widen(fresh, items_[i].bounds);
  } else {
    widen(fresh, nodes_[node + 1]);
    widen(fresh, nodes_[n.link]);
  }
  if (sameBounds(fresh, n)) return false;
  for (int w = 0; w < 3; ++w) {
    n.lo[w] = fresh.lo[w];
    n.hi[w] = fresh.hi[w];
  }
  return true;
}

void RayIndex::refitFrom(uint32_t node) {
  while (fit(node)) {
    const uint32_t up = parents_[node];
    if (up == node) return;
    node = up;
  }
}

}  // namespace platform
