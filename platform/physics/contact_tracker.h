#pragma once
// The touching pairs of this physics step against those of the step before: a solid pair that
// no longer touches is a contact that ended, a pair with a trigger volume that touches now and
// did not before is a trigger entered.
#include <cstdint>
#include <vector>

#include "platform/physics/box_collider.h"

namespace platform {

class ContactTracker {
 public:
  using Collider = BoxCollider::State;

  struct Report {
    enum class Kind { ContactEnded, TriggerEntered };
    Kind kind;
    Collider* a;  // the collider created first; either may be cleared by forget()
    Collider* b;
  };

  ContactTracker();

  // Call once per step, then touching() for every pair in contact, then finishStep().
  void beginStep() { current_.clear(); }
  void touching(Collider* a, uint32_t idA, Collider* b, uint32_t idB, bool trigger);
  // Compares with the previous step; the reports stay valid until the next finishStep().
  std::vector<Report>& finishStep();
  std::vector<Report>& reports() { return reports_; }

  // The collider is leaving: it is dropped from both steps and its pending reports cleared.
  void forget(const Collider* collider);
  void clear();

 private:
  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
  };
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Report> reports_;
  std::vector<Report> entered_;
};

}  // namespace platform
