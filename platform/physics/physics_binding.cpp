// Which Bullet object stands for each collider and body: registration, participation, roles.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_values.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Each side carries the square root, so that any pair combines (by product) to 0.6.
constexpr float kFriction = 0.7745967f;
// Bullet keeps a margin inside each box; thin boxes get a thinner one so their size stays exact.
constexpr float kMaxMargin = 0.04f;
// Bullet moves new fixed objects into its fixed tree after a couple of steps; rebuild after that.
constexpr int kTreeRebuildDelay = 3;

bool participates(const Component& c) {
  return c.isActiveAndEnabled() && !c.removalPending();
}

template <class Vector>
void eraseSlot(Vector& list, size_t slot) {
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
}

}  // namespace

// --- Registration ------------------------------------------------------------------------------

BoxCollider::State& PhysicsWorld::Impl::colliderState(BoxCollider& c) {
  if (c.state_) return *c.state_;
  auto s = colliderStates.make();
  s->world = this;
  s->component = &c;
  s->object = &c.object();
  s->id = nextColliderId++;
  s->slot = colliders.size();
  c.state_ = s.get();
  colliders.push_back(std::move(s));
  return *c.state_;
}

RigidBody::State& PhysicsWorld::Impl::bodyState(RigidBody& b) {
  if (b.state_) return *b.state_;
  auto s = bodyStates.make();
  s->world = this;
  s->component = &b;
  s->object = &b.object();
  s->slot = bodies.size();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape, btVector3(0, 0, 0));
  info.m_friction = kFriction;
  info.m_restitution = 0;
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  s->body = rigidBodies.make(info);
  s->body->setFlags(s->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  s->body->setGravity(btVector3(0, 0, 0));
  s->body->forceActivationState(DISABLE_DEACTIVATION);
  b.state_ = s.get();
  bodies.push_back(std::move(s));
  return *b.state_;
}

void PhysicsWorld::Impl::unregister(BoxCollider::State& s, bool objectIntact) {
  BoxCollider& c = *s.component;
  RigidBody::State* shaped = s.body;
  s.participating = false;
  contacts.forget(&s);
  leaveWorld(s);
  if (s.queued) std::erase(changed, &s);
  c.state_ = nullptr;
  eraseSlot(colliders, s.slot);  // frees s
  syncValid = false;
  if (objectIntact)
    rebind(c.object());
  else if (shaped)
    shaped->needsRebind = true;
}

void PhysicsWorld::Impl::unregister(RigidBody::State& s, bool objectIntact) {
  RigidBody& b = *s.component;
  s.participating = false;
  leaveWorld(s);
  b.state_ = nullptr;
  eraseSlot(bodies, s.slot);  // frees s
  syncValid = false;
  if (objectIntact) rebind(b.object());
}

void PhysicsWorld::Impl::colliderChanged(BoxCollider::State& s, bool placed) {
  // A body's shape is looked at with its body before every step; a collider out of the world
  // reads everything when it joins.
  if (s.role != ColliderRole::Static) return;
  s.placed = s.placed || placed;
  if (s.queued) return;
  s.queued = true;
  changed.push_back(&s);
}

void PhysicsWorld::Impl::participationChanged(BoxCollider::State& s) {
  const bool now = participates(*s.component);
  if (now == s.participating) return;
  s.participating = now;
  // A collider that leaves takes its pairs along: no contact-ended report for it.
  if (!now) contacts.forget(&s);
  rebind(s.component->object());
}

void PhysicsWorld::Impl::participationChanged(RigidBody::State& s) {
  const bool now = participates(*s.component);
  if (now == s.participating) return;
  s.participating = now;
  rebind(s.component->object());
}

// --- Roles -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::rebind(SceneObject& object) {
  // Everything of this object leaves the world, then takes its role again: the first
  // participating body is dynamic (or kinematic) with the first participating collider as its
  // shape; every other participating collider is fixed.
  RigidBody::State* body = nullptr;
  BoxCollider::State* shape = nullptr;
  for (const auto& c : object.components()) {
    if (isKind<RigidBody>(*c)) {
      auto& rb = static_cast<RigidBody&>(*c);
      if (!rb.state_) continue;
      leaveWorld(*rb.state_);
      if (!body && rb.state_->participating) body = rb.state_;
    } else if (isKind<BoxCollider>(*c)) {
      auto& bc = static_cast<BoxCollider&>(*c);
      if (!bc.state_) continue;
      leaveWorld(*bc.state_);
      if (!shape && bc.state_->participating) shape = bc.state_;
    }
  }
  if (body) joinBody(*body, shape);
  for (const auto& c : object.components()) {
    if (!isKind<BoxCollider>(*c)) continue;
    auto* bc = static_cast<BoxCollider*>(c.get());
    if (!bc->state_ || !bc->state_->participating) continue;
    if (body && bc->state_ == shape) continue;
    joinStatic(*bc->state_);
  }
  syncValid = false;
}

void PhysicsWorld::Impl::leaveWorld(BoxCollider::State& s) {
  if (s.role == ColliderRole::Static && s.inWorld) dynamics->removeCollisionObject(s.inWorld);
  if (s.rayIndex) s.rayIndex->remove(s);
  if (s.body) leaveWorld(*s.body);
  s.role = ColliderRole::None;
  s.inWorld = nullptr;
  s.body = nullptr;
}

void PhysicsWorld::Impl::leaveWorld(RigidBody::State& b) {
  if (b.inWorld) dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  if (BoxCollider::State* shape = b.shape) {
    if (shape->rayIndex) shape->rayIndex->remove(*shape);
    b.shape = nullptr;
    shape->role = ColliderRole::None;
    shape->inWorld = nullptr;
    shape->body = nullptr;
  }
  b.body->setUserPointer(nullptr);
  b.body->setCollisionShape(emptyShape);
}

void PhysicsWorld::Impl::joinBody(RigidBody::State& b, BoxCollider::State* shape) {
  b.shape = shape;
  b.needsRebind = false;
  if (shape) {
    updateGeometry(*shape);
    shape->role = b.component->isKinematic ? ColliderRole::Kinematic : ColliderRole::Dynamic;
    shape->body = &b;
    shape->inWorld = b.body.get();
    shape->owner = &b.component->object();
    bodyRays.insert(*shape);
    // The body's shape moves with the body: placements of its object need no notice.
    shape->component->hearObjectChanges(false);
  }
  configureBody(b);
  placeBody(b);
  // With no shape the body only moves: the filter gives it no pairs and rays skip it.
  dynamics->addRigidBody(b.body.get());
  b.inWorld = true;
}

void PhysicsWorld::Impl::joinStatic(BoxCollider::State& s) {
  s.component->hearObjectChanges(true);
  updateGeometry(s);
  if (!s.fixed) {
    s.fixed = fixedObjects.make();
    s.fixed->setFriction(kFriction);
    s.fixed->setRestitution(0);
  }
  btCollisionObject& o = *s.fixed;
  o.setCollisionShape(s.shape.get());
  o.setUserPointer(&s);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  const Vec3 p = s.component->object().position();
  const Quat r = s.component->object().rotation();
  const Vec3 c = p + r.rotate(s.offset);
  o.setWorldTransform(bulletTransform(c, r));
  s.role = ColliderRole::Static;
  s.inWorld = &o;
  s.owner = ownerOf(s.component->object());
  addFixedObject(o);
  fixedRays.insert(s);
  // Code often sets the fields right after adding the collider: the next sync reads them again.
  colliderChanged(s, false);
  treeRebuildIn = kTreeRebuildDelay;
  // Fixed objects sleep: Bullet then leaves their bounds alone until we move them.
  o.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::addFixedObject(btCollisionObject& o) {
  // A fixed object gets its broadphase proxy (pairs, rays) but stays off Bullet's list of
  // collision objects: every step walks that list (bounds, islands, kinematic state) for work a
  // fixed object never needs. Removing it from the world still works: Bullet drops the proxy and
  // finds nothing to take off the list.
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(broadphase->createProxy(
      lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, dynamics->getDispatcher()));
}

void PhysicsWorld::Impl::configureBody(RigidBody::State& b) {
  const RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.freezeRotation = rb.freezeRotation;
  btCollisionShape* shape =
      b.shape ? static_cast<btCollisionShape*>(b.shape->shape.get()) : emptyShape;
  body.setCollisionShape(shape);
  body.setUserPointer(b.shape);
  btVector3 inertia(0, 0, 0);
  if (b.kinematic) {
    body.setMassProps(0, inertia);
  } else {
    const float m = rb.effectiveMass();
    if (b.shape && !b.freezeRotation) shape->calculateLocalInertia(m, inertia);
    body.setMassProps(m, inertia);
  }
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.shape && b.shape->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  const bool turns = b.shape && !b.kinematic && !b.freezeRotation;
  body.setAngularFactor(turns ? 1 : 0);
  if (!turns) body.setAngularVelocity(btVector3(0, 0, 0));
  // Gyroscopic terms only matter for a body that turns.
  const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(turns ? body.getFlags() | gyroscopic : body.getFlags() & ~gyroscopic);
  body.updateInertiaTensor();
}

bool PhysicsWorld::Impl::updateGeometry(BoxCollider::State& s) {
  const BoxCollider& c = *s.component;
  const SceneObject& o = c.object();
  s.layer = o.layer();
  s.trigger = c.isTrigger;
  s.stamp = o.transformStamp();
  s.size = c.size;
  s.center = c.center;
  s.scale = o.lossyScale();
  s.offset = scaled(s.center, s.scale);
  s.box = OrientedBox::fromCollider(o.position(), o.rotation(), s.scale, s.size, s.center);
  holdWithinWorld(s.box);
  const Vec3 half{static_cast<float>(s.box.half[0]), static_cast<float>(s.box.half[1]),
                  static_cast<float>(s.box.half[2])};
  if (s.shape && half == s.halfExtents) return false;
  s.halfExtents = half;
  s.shape = boxShapes.make(btVector3(half.x, half.y, half.z));
  const float thinnest = std::min({half.x, half.y, half.z});
  s.shape->setMargin(std::min(kMaxMargin, thinnest * 0.5f));
  return true;
}

const SceneObject* PhysicsWorld::Impl::ownerOf(const SceneObject& object) const {
  // A collider on a body's object or under it moves with that body and never meets it.
  for (const SceneObject* at = &object; at; at = at->parent()) {
    for (const auto& c : at->components()) {
      if (!isKind<RigidBody>(*c)) continue;
      const auto& rb = static_cast<const RigidBody&>(*c);
      if (rb.state_ && rb.state_->participating) return at;
    }
  }
  return &object;
}

}  // namespace platform
