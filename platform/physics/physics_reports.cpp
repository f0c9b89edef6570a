// Contact-ended and trigger-entered reports: the touching pairs of this step against the last.
#include <btBulletDynamicsCommon.h>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

using Report = ContactTracker::Report;

// A collider whose object still takes part: not removed, active, collider enabled.
bool alive(const BoxCollider::State* s) {
  if (!s || !s->participating || s->component->removalPending()) return false;
  const SceneObject& o = s->component->object();
  return !o.removalPending() && o.activeInHierarchy();
}

// Hands one report to every component of `self`'s object. Handlers may remove or switch off
// anything: both sides are checked again before every call.
void deliver(const Report& report, bool toA) {
  for (size_t i = 0;; ++i) {
    const BoxCollider::State* self = toA ? report.a : report.b;
    const BoxCollider::State* other = toA ? report.b : report.a;
    if (!alive(self) || !alive(other)) return;
    SceneObject& object = self->component->object();
    if (i >= object.components().size()) return;
    Component& c = *object.components()[i];
    if (c.removalPending()) continue;
    SceneObject& otherObject = other->component->object();
    if (report.kind == Report::Kind::ContactEnded)
      c.onContactEnded(otherObject);
    else
      c.onTriggerEntered(otherObject);
  }
}

}  // namespace

void PhysicsWorld::Impl::collectTouching() {
  contacts.beginStep();
  btDispatcher& dispatcher = *dynamics->getDispatcher();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a contact point until the boxes part by more than its breaking threshold:
    // that margin keeps a resting or sliding contact from flickering off and on.
    if (m->getNumContacts() == 0) continue;
    auto* a = static_cast<BoxCollider::State*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<BoxCollider::State*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    contacts.touching(a, a->id, b, b->id, a->trigger || b->trigger);
  }
  contacts.finishStep();
}

void PhysicsWorld::Impl::deliverReports() {
  std::vector<Report>& reports = contacts.reports();
  // Index loop and fresh reads: forget() clears entries of colliders that leave meanwhile.
  for (size_t i = 0; i < reports.size(); ++i) {
    deliver(reports[i], true);
    deliver(reports[i], false);
  }
}

}  // namespace platform
