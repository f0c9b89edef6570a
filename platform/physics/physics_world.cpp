#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/bullet_values.h"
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

// Contact manifolds per solver group: small groups let each island stop iterating when it has
// settled (measured on 200 runners: 15% fewer instructions per step than Bullet's 128), large
// enough that eleven runners pay little for the extra groups (under 1%).
constexpr int kSolverGroupManifolds = 4;

// Room Bullet's arrays get before the first step (see Bullet::prime).
constexpr int kPrimedPairs = 512;
constexpr int kPrimedManifolds = 512;
constexpr int kPrimedBodies = 32;
constexpr int kPrimedBalls = 30;

// Bullet's dispatcher, with its list of contact manifolds reserved up front.
struct Dispatcher : btCollisionDispatcher {
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    m_manifoldsPtr.reserve(kPrimedManifolds);
  }
};

// A body that does not spin and stands square to the world axes: what Bullet's integration
// (a quaternion round trip and trigonometry for each of its three passes a step) gives for it is
// exactly its position moved by velocity x step, and the identity rotation. The runners, whose
// rotation is frozen, are such bodies.
bool movesOnly(const btRigidBody& body) {
  const btVector3& spin = body.getAngularVelocity();
  if (spin.x() != 0 || spin.y() != 0 || spin.z() != 0) return false;
  const btMatrix3x3& m = body.getWorldTransform().getBasis();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m[r][c] != (r == c ? 1 : 0)) return false;
  return true;
}

void predictTransform(btRigidBody& body, btScalar seconds, btTransform& predicted) {
  if (movesOnly(body)) {
    const btTransform& now = body.getWorldTransform();
    predicted.setBasis(btMatrix3x3::getIdentity());
    predicted.setOrigin(now.getOrigin() + body.getLinearVelocity() * seconds);
  } else {
    body.predictIntegratedTransform(seconds, predicted);
  }
}

// Bullet's world with the integration passes done as Bullet does them, through predictTransform
// above. The world's bodies have no damping (drag is applied with the pushes) and no continuous
// collision detection; while other bodies are about (the priming step), a body with either
// sends the whole step through Bullet's own passes. Once the physics world is set up
// (`ownBodiesOnly`), the passes over every body that have nothing to do for its bodies are left
// out: each of them reads a cache line or two of every body per step.
class World : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // From here on only the physics world's bodies join: made without gravity of their own (the
  // pushes add the world's to the velocities), damping (drag comes with the pushes) or a motion
  // threshold, never given a force (the pushes set velocities) nor a motion state, and with
  // their kind of body set before they join.
  bool ownBodiesOnly = false;

  void addRigidBody(btRigidBody* body) override {
    const bool joins = body->getCollisionShape() && !body->getBroadphaseHandle();
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (joins && body->isKinematicObject()) ++kinematicBodies_;
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const bool joins = body->getCollisionShape() && !body->getBroadphaseHandle();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (joins && body->isKinematicObject()) ++kinematicBodies_;
  }
  void removeRigidBody(btRigidBody* body) override {
    if (body->getBroadphaseHandle() && body->isKinematicObject()) --kinematicBodies_;
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

 protected:
  bool plain() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      const btRigidBody& b = *m_nonStaticRigidBodies[i];
      if (b.getLinearDamping() != 0 || b.getAngularDamping() != 0 ||
          b.getCcdSquareMotionThreshold() != 0)
        return false;
    }
    return true;
  }

  void internalSingleStepSimulation(btScalar seconds) override {
    // The physics world's own bodies are made without damping or a motion threshold, and
    // nothing gives them any; other bodies keep theirs within a step.
    plain_ = ownBodiesOnly || plain();
    btDiscreteDynamicsWorld::internalSingleStepSimulation(seconds);
  }

  void predictUnconstraintMotion(btScalar seconds) override {
    if (!plain_) return btDiscreteDynamicsWorld::predictUnconstraintMotion(seconds);
    // Damping of 0 would scale the velocities by exactly 1.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& b = *m_nonStaticRigidBodies[i];
      if (!b.isStaticOrKinematicObject())
        predictTransform(b, seconds, b.getInterpolationWorldTransform());
    }
  }

  void createPredictiveContacts(btScalar seconds) override {
    if (!plain_) return btDiscreteDynamicsWorld::createPredictiveContacts(seconds);
    // Without continuous collision detection the predicted motion is never used, nor the hit
    // fractions, which integrateTransforms sets before it reads them.
    releasePredictiveContacts();
  }

  void integrateTransforms(btScalar seconds) override {
    if (!plain_ || m_applySpeculativeContactRestitution)
      return btDiscreteDynamicsWorld::integrateTransforms(seconds);
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& b = *m_nonStaticRigidBodies[i];
      b.setHitFraction(1);
      if (!b.isActive() || b.isStaticOrKinematicObject()) continue;
      predictTransform(b, seconds, predicted);
      b.proceedToTransform(predicted);
    }
  }

  // Adding a gravity of 0 and clearing forces of 0 change nothing.
  void applyGravity() override {
    if (!ownBodiesOnly) btDiscreteDynamicsWorld::applyGravity();
  }
  void clearForces() override {
    if (!ownBodiesOnly) btDiscreteDynamicsWorld::clearForces();
  }
  // A body without a motion state has nothing to be told.
  void synchronizeMotionStates() override {
    if (!ownBodiesOnly) btDiscreteDynamicsWorld::synchronizeMotionStates();
  }
  // Only kinematic bodies keep their last placement for the next step's velocity.
  void saveKinematicState(btScalar seconds) override {
    if (!ownBodiesOnly || kinematicBodies_ > 0)
      btDiscreteDynamicsWorld::saveKinematicState(seconds);
  }

 private:
  bool plain_ = true;
  int kinematicBodies_ = 0;  // in the world
};

}  // namespace

struct PhysicsWorld::Impl::Bullet {
  // The first member: Bullet's allocations are routed before any of them is made.
  struct Routed {
    Routed() { routeBulletAllocations(); }
  } routed;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape empty;
  PairFilter filter;

  Bullet() { prime(); }
  void prime();
};

// Bullet grows its arrays (pairs, manifolds, islands, solver rows, query stacks) to the largest
// step seen so far, so a race would allocate now and then whenever a step set a new record. One
// throw-away step of boxes and balls on a floor, and a pair cache filled and emptied, take them
// well past what a race needs. The broadphase is then reset to its first state, so the world
// behaves exactly as a fresh one.
void PhysicsWorld::Impl::Bullet::prime() {
  btBoxShape floorShape(btVector3(kPrimedBodies, 0.5f, 2));
  btCollisionObject floor;
  floor.setCollisionShape(&floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&floor);
  btBoxShape cube(btVector3(0.5f, 0.5f, 0.5f));
  btSphereShape ball(0.5f);
  btVector3 cubeInertia, ballInertia;
  cube.calculateLocalInertia(1, cubeInertia);
  ball.calculateLocalInertia(1, ballInertia);
  std::vector<std::unique_ptr<btRigidBody>> primed;
  auto add = [&](btCollisionShape& shape, const btVector3& inertia, const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo made(1, nullptr, &shape, inertia);
    made.m_startWorldTransform.setOrigin(at);
    primed.push_back(std::make_unique<btRigidBody>(made));
    world.addRigidBody(primed.back().get());
  };
  // A row of boxes, each overlapping the floor and its neighbours a little: contacts of four
  // points, which fill the solver's rows.
  for (int i = 0; i < kPrimedBodies; ++i)
    add(cube, cubeInertia, btVector3(0.99f * static_cast<float>(i), 0.49f, 0));
  // A pile of balls on the floor, every two of them touching: many manifolds (one point each,
  // cheap to find and solve), 528 in all with the row's. The island manager's list of a step's
  // manifolds, which cannot be reserved from outside, grows to that; the row alone left it at
  // 64, which a field of 50 runners outgrows now and then.
  for (int i = 0; i < kPrimedBalls; ++i)
    add(ball, ballInertia, btVector3(-kPrimedBodies / 2 + 0.01f * static_cast<float>(i), 0.49f, 0));
  // The solver's arrays are sized before it iterates: one iteration does for them.
  btContactSolverInfo& solverInfo = world.getSolverInfo();
  const int iterations = solverInfo.m_numIterations;
  solverInfo.m_numIterations = 1;
  world.stepSimulation(0.02f, 0, 0.02f);
  solverInfo.m_numIterations = iterations;
  for (auto& body : primed) world.removeRigidBody(body.get());
  world.removeCollisionObject(&floor);
  broadphase.resetPool(&dispatcher);

  // The pair cache doubles its arrays and hash table as pairs are added; removed pairs leave
  // the room behind. Stand-in proxies (no collision object) are never seen by the filter, which
  // is installed afterwards.
  std::vector<btBroadphaseProxy> proxies(kPrimedPairs + 1);
  for (size_t i = 0; i < proxies.size(); ++i) {
    proxies[i].m_uniqueId = static_cast<int>(i) + 1;
    proxies[i].m_collisionFilterGroup = -1;
    proxies[i].m_collisionFilterMask = -1;
  }
  btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
  for (size_t i = 1; i < proxies.size(); ++i) pairs.addOverlappingPair(&proxies[0], &proxies[i]);
  for (size_t i = 1; i < proxies.size(); ++i)
    pairs.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e), bullet(std::make_unique<Bullet>()) {
  dynamics = &bullet->world;
  broadphase = &bullet->broadphase;
  emptyShape = &bullet->empty;
  bullet->filter.impl = this;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&bullet->filter);
  // Gravity, drag and pushes are applied to the velocities before each step (applyPushes).
  dynamics->setGravity(btVector3(0, 0, 0));
  bullet->world.ownBodiesOnly = true;
  // Fixed objects keep their bounds until syncCollider moves them.
  dynamics->setForceUpdateAllAabbs(false);
  // Bullet solves islands (a runner with the roofs it stands on is one) in groups of at least
  // this many contact manifolds, and iterates a group until every island in it has settled: in
  // large groups settled islands wait for the slowest. Islands share no moving body, so the
  // grouping changes no result, only the cost.
  dynamics->getSolverInfo().m_minimumSolverBatchSize = kSolverGroupManifolds;
  colliders.reserve(512);
  changed.reserve(512);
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
void PhysicsWorld::addBody(RigidBody& body) {
  impl_->bodyState(body);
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
    b.body->setLinearVelocity(bulletVelocity(v));
    if (b.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

}  // namespace platform
