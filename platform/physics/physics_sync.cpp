// Keeping the Bullet world in step with the scene: moved colliders, teleported bodies, changed
// fields and layers before a step or a query; body placements written back after a step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/bullet_values.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Removes the pairs that the filter no longer allows.
struct PairPruner : btOverlapCallback {
  const PhysicsWorld::Impl* impl = nullptr;
  bool processOverlap(btBroadphasePair& pair) override {
    auto* a = static_cast<const BoxCollider::State*>(
        static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const BoxCollider::State*>(
        static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserPointer());
    return !(a && b && impl->pairAllowed(*a, *b));
  }
};

}  // namespace

bool PhysicsWorld::Impl::pairAllowed(const BoxCollider::State& a,
                                     const BoxCollider::State& b) const {
  if (a.owner == b.owner) return false;
  if (!layers.collide(a.layer, b.layer)) return false;
  if (a.role == ColliderRole::Dynamic || b.role == ColliderRole::Dynamic) return true;
  // Neither moves by physics: only a kinematic body entering a trigger volume is of interest.
  const bool kinematic = a.role == ColliderRole::Kinematic || b.role == ColliderRole::Kinematic;
  return kinematic && (a.trigger || b.trigger);
}

void PhysicsWorld::Impl::syncForQuery() {
  // Fixed colliders and every field are looked at once per frame (colliders move when a course
  // is assembled, in a start or frame hook); body placements, which respawns change at any
  // time, before every step and query.
  if (!syncValid || syncedFrame != engine.time().frameCount()) {
    syncAll();
    queryStamp = SceneObject::latestStamp();
    return;
  }
  // Nothing anywhere was placed since the last query: every body is where Bullet has it.
  if (queryStamp == SceneObject::latestStamp()) return;
  for (size_t i = 0; i < bodies.size(); ++i) {
    RigidBody::State& b = *bodies[i];
    if (b.inWorld && b.object->transformStamp() != b.stamp) {
      if (b.shape)
        syncCollider(*b.shape, false);
      else
        placeBody(b);
    }
  }
  queryStamp = SceneObject::latestStamp();
}

void PhysicsWorld::Impl::syncAll() {
  applyLayerChanges();
  // Index loops: a rebind changes roles, never the lists.
  for (size_t i = 0; i < bodies.size(); ++i) {
    RigidBody::State& b = *bodies[i];
    if (b.needsRebind) rebind(b.component->object());
    if (!b.inWorld) continue;
    syncBodyFields(b);
    if (!b.inWorld) continue;  // rebound out of the world
    if (b.shape)
      syncCollider(*b.shape, false);
    else if (b.object->transformStamp() != b.stamp)
      placeBody(b);
  }
  // The fixed colliders told of a change, in the order of the world's list; a rebind while
  // they are taken over may queue one again, at the end.
  std::sort(
      changed.begin(), changed.end(),
      [](const BoxCollider::State* x, const BoxCollider::State* y) { return x->slot < y->slot; });
  for (size_t i = 0; i < changed.size(); ++i) {
    BoxCollider::State& s = *changed[i];
    const bool placed = s.placed;
    s.queued = false;
    s.placed = false;
    if (s.role == ColliderRole::Static) syncCollider(s, placed);
  }
  changed.clear();
  syncValid = true;
  syncedFrame = engine.time().frameCount();
}

void PhysicsWorld::Impl::syncBodyFields(RigidBody::State& b) {
  const RigidBody& rb = *b.component;
  if (rb.isKinematic != b.kinematic) {
    rebind(rb.object());
    return;
  }
  if (rb.mass != b.mass || rb.freezeRotation != b.freezeRotation) configureBody(b);
}

void PhysicsWorld::Impl::syncCollider(BoxCollider::State& s, bool placed) {
  const BoxCollider& c = *s.component;
  SceneObject& o = c.object();
  if (c.isTrigger != s.trigger) {
    rebind(o);  // the body or fixed object changes its kind of response
    return;
  }
  if (o.layer() != s.layer) {
    s.layer = o.layer();
    refreshPairs(*s.inWorld);
  }
  const unsigned long stamp = o.transformStamp();
  if (!placed && stamp == s.stamp && c.size == s.size && c.center == s.center) return;
  if (c.size != s.size || o.lossyScale() != s.scale) {
    rebind(o);  // a new Bullet shape, made while the object is out of the world
    return;
  }
  updateGeometry(s);
  if (s.rayIndex) s.rayIndex->update(s);
  switch (s.role) {
    case ColliderRole::Dynamic:
      placeBody(*s.body);  // a teleport: the body keeps its velocity
      break;
    case ColliderRole::Kinematic:
    case ColliderRole::Static: {
      const Quat r = o.rotation();
      const btTransform t = bulletTransform(o.position() + r.rotate(s.offset), r);
      s.inWorld->setWorldTransform(t);
      dynamics->updateSingleAabb(s.inWorld);
      if (s.body) s.body->stamp = stamp;
      if (s.role == ColliderRole::Static) {
        const SceneObject* owner = ownerOf(o);
        if (owner != s.owner) {
          s.owner = owner;
          refreshPairs(*s.inWorld);
        }
      }
      break;
    }
    case ColliderRole::None:
      break;
  }
}

void PhysicsWorld::Impl::placeBody(RigidBody::State& b) {
  const SceneObject& o = *b.object;
  const Quat r = o.rotation();
  const Vec3 offset = b.shape ? b.shape->offset : Vec3{};
  const btTransform t = bulletTransform(o.position() + r.rotate(offset), r);
  b.body->setWorldTransform(t);
  // A kinematic body's velocity comes from where it was; a teleported body has no sweep.
  if (!b.kinematic) b.body->setInterpolationWorldTransform(t);
  b.stamp = o.transformStamp();
  if (b.inWorld) dynamics->updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::writeBack(RigidBody::State& b) {
  SceneObject& o = *b.object;
  const btTransform& t = b.body->getWorldTransform();
  const btQuaternion q = t.getRotation();
  const Quat r{q.w(), q.x(), q.y(), q.z()};
  const btVector3& c = t.getOrigin();
  const Vec3 offset = b.shape ? b.shape->offset : Vec3{};
  Vec3 centre{c.x(), c.y(), c.z()};
  if (!withinWorld(centre)) {
    // Flung to the edge of the world: it stops there rather than leave it.
    centre = heldTo(centre, kWorldBound);
    b.body->getWorldTransform().setOrigin(bulletPosition(centre));
    b.body->setLinearVelocity(btVector3(0, 0, 0));
  }
  o.setPosition(centre - r.rotate(offset));
  if (!b.freezeRotation) o.setRotation(r);
  b.stamp = o.transformStamp();
  // Rays before the next step find the body where the solver put it (pushed out of an overlap,
  // say) through its box in the ray index; Bullet's own bounds of it are brought up to date at
  // the start of the next step.
  if (b.shape) {
    BoxCollider::State& s = *b.shape;
    s.stamp = b.stamp;
    s.box = OrientedBox::fromCollider(o.position(), o.rotation(), s.scale, s.size, s.center);
    holdWithinWorld(s.box);
    if (s.rayIndex) s.rayIndex->moved(s);
  }
}

void PhysicsWorld::Impl::refreshPairs(btCollisionObject& object) {
  dynamics->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::Impl::applyLayerChanges() {
  if (!layersChanged) return;
  layersChanged = false;
  // Pairs the matrix now forbids go at once, with their contacts.
  PairPruner pruner;
  pruner.impl = this;
  broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&pruner,
                                                                    dynamics->getDispatcher());
  // Pairs it allows again are found again: Bullet only looks for pairs when bounds move.
  if (layersReallowed) {
    for (auto& s : colliders)
      if (s->inWorld && (layersReallowed >> s->layer & 1u)) refreshPairs(*s->inWorld);
    layersReallowed = 0;
  }
}

}  // namespace platform
