#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Bullet's heap traffic goes through the global operator new, so that allocation counters see it.
void* bulletAllocate(size_t size) {
  return ::operator new(size);
}
void bulletFree(void* block) {
  ::operator delete(block);
}

void routeBulletAllocations() {
  static const bool routed = [] {
    btAlignedAllocSetCustom(bulletAllocate, bulletFree);
    return true;
  }();
  (void)routed;
}

// The fixed tree is rebuilt top-down to groups of this many leaves: the cheapest tree for rays
// that we measured on a course of segments (Bullet's default build gives ~5% more work per ray,
// the tree Bullet grows by insertion more than twice as much).
constexpr int kTopDownLeaves = 4;

BoxCollider::State* colliderOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return static_cast<BoxCollider::State*>(object->getUserPointer());
}

// Decides which broadphase pairs exist at all: the layer matrix, the roles and the owners.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorld::Impl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const BoxCollider::State* a = colliderOf(p0);
    const BoxCollider::State* b = colliderOf(p1);
    return a && b && impl->pairAllowed(*a, *b);
  }
};

}  // namespace

struct PhysicsWorld::Impl::Bullet {
  // The first member: Bullet's allocations are routed before any of them is made.
  struct Routed {
    Routed() { routeBulletAllocations(); }
  } routed;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape empty;
  PairFilter filter;
};

PhysicsWorld::Impl::Impl(Engine& e) : engine(e), bullet(std::make_unique<Bullet>()) {
  dynamics = &bullet->world;
  broadphase = &bullet->broadphase;
  emptyShape = &bullet->empty;
  bullet->filter.impl = this;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&bullet->filter);
  // Gravity, drag and pushes are applied to the velocities before each step (applyPushes).
  dynamics->setGravity(btVector3(0, 0, 0));
  // Fixed objects keep their bounds until syncCollider moves them.
  dynamics->setForceUpdateAllAabbs(false);
  colliders.reserve(512);
  bodies.reserve(64);
  rayStack.reserve(256);  // deeper than any tree of a course
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    leaveWorld(*b);
    b->component->state_ = nullptr;
  }
  for (auto& c : colliders) {
    leaveWorld(*c);
    c->component->state_ = nullptr;
  }
  bodies.clear();
  colliders.clear();
}

// --- The public face ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float seconds) {
  impl_->step(seconds);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length,
                           RayHit& hit) const {
  return impl_->raycast(origin, direction, length, hit);
}

void PhysicsWorld::syncTransforms() {
  impl_->syncAll();
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!LayerMatrix::valid(layerA) || !LayerMatrix::valid(layerB)) {
    impl_->engine.log().write("ignoreLayerCollision: layers must be 0 to 31, got " +
                              std::to_string(layerA) + " and " + std::to_string(layerB));
    return;
  }
  if (!impl_->layers.setIgnored(layerA, layerB, ignore)) return;
  impl_->layersChanged = true;
  if (!ignore) impl_->layersReallowed |= 1u << layerA | 1u << layerB;
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (!LayerMatrix::valid(layerA) || !LayerMatrix::valid(layerB)) return false;
  return impl_->layers.collide(layerA, layerB);
}

void PhysicsWorld::setRaysHitTriggers(bool hit) {
  impl_->raysHitTriggers = hit;
}
bool PhysicsWorld::raysHitTriggers() const {
  return impl_->raysHitTriggers;
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}
void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->gravity = g;
}

void PhysicsWorld::addCollider(BoxCollider& collider) {
  impl_->colliderState(collider);
}
void PhysicsWorld::removeCollider(BoxCollider& collider) {
  if (collider.state_) impl_->unregister(*collider.state_, true);
}
void PhysicsWorld::addBody(RigidBody& body) {
  impl_->bodyState(body);
}
void PhysicsWorld::removeBody(RigidBody& body) {
  if (body.state_) impl_->unregister(*body.state_, true);
}

// --- One step ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float seconds) {
  if (!(seconds > 0)) return;
  syncForQuery();
  applyLayerChanges();
  applyPushes(seconds);
  // One step of exactly `seconds`: no sub-steps, no interpolation.
  dynamics->stepSimulation(seconds, 0, seconds);
  if (treeRebuildIn > 0 && --treeRebuildIn == 0)
    broadphase->m_sets[1].optimizeTopDown(kTopDownLeaves);
  for (auto& b : bodies)
    if (b->inWorld && !b->kinematic) writeBack(*b);
  collectTouching();
  deliverReports();
}

void PhysicsWorld::Impl::applyPushes(float seconds) {
  for (auto& owned : bodies) {
    RigidBody::State& b = *owned;
    const Vec3 force = b.force, acceleration = b.acceleration;
    b.force = {};
    b.acceleration = {};
    if (!b.inWorld || b.kinematic) continue;
    const RigidBody& rb = *b.component;
    Vec3 change = force / rb.effectiveMass() + acceleration;
    if (rb.useGravity) change += gravity;
    const btVector3& now = b.body->getLinearVelocity();
    Vec3 v = Vec3{now.x(), now.y(), now.z()} + change * seconds;
    if (rb.drag > 0) v *= std::max(0.0f, 1.0f - rb.drag * seconds);
    b.body->setLinearVelocity(btVector3(v.x, v.y, v.z));
    if (b.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

}  // namespace platform
