/*
 * Turns touching pairs into reports by merging two lists sorted by key. touching() collects pairs
 * in any order; finishStep() sorts them, compares them with the previous step's list, then keeps
 * them as the next one to compare against. Lasting pairs, new solid pairs and ended trigger pairs
 * give no report.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

namespace platform {

namespace {
constexpr size_t kReserve = 256;
}

ContactTracker::ContactTracker() {
  previous_.reserve(kReserve);
  current_.reserve(kReserve);
  reports_.reserve(kReserve);
  entered_.reserve(kReserve);
}

void ContactTracker::touching(Collider* a, uint32_t idA, Collider* b, uint32_t idB, bool trigger) {
  // The smaller id goes first, so (7, 3) and (3, 7) share the key 3 * 2^32 + 7.
  if (idB < idA) {
    std::swap(a, b);
    std::swap(idA, idB);
  }
  current_.push_back({uint64_t{idA} << 32 | idB, a, b, trigger});
}

std::vector<ContactTracker::Report>& ContactTracker::finishStep() {
  auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  std::sort(current_.begin(), current_.end(), byKey);
  // A pair may be reported by more than one manifold; keep one.
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 current_.end());
  reports_.clear();
  entered_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    // With previous keys 5, 9 and current keys 5, 12, 5 passes silently, 9 is gone and 12 is
    // fresh.
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      const Pair& gone = previous_[i++];
      if (!gone.trigger) reports_.push_back({Report::Kind::ContactEnded, gone.a, gone.b});
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      const Pair& fresh = current_[j++];
      if (fresh.trigger) entered_.push_back({Report::Kind::TriggerEntered, fresh.a, fresh.b});
    } else {
      ++i;
      ++j;
    }
  }
  // Contacts that ended come before triggers entered, each kind in pair order.
  reports_.insert(reports_.end(), entered_.begin(), entered_.end());
  previous_.swap(current_);
  current_.clear();
  return reports_;
}

void ContactTracker::forget(const Collider* collider) {
  auto involves = [collider](const Pair& p) { return p.a == collider || p.b == collider; };
  // Erasing keeps the remaining pairs in order, as the merge needs of previous_.
  std::erase_if(previous_, involves);
  std::erase_if(current_, involves);
  // Nulled rather than erased, so positions in the report list do not shift.
  for (Report& r : reports_) {
    if (r.a == collider) r.a = nullptr;
    if (r.b == collider) r.b = nullptr;
  }
}

void ContactTracker::clear() {
  previous_.clear();
  current_.clear();
  reports_.clear();
  entered_.clear();
}

}  // namespace platform
