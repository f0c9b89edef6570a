#pragma once
// Inside the physics layer only: the bookkeeping behind PhysicsWorld, RigidBody and
// BoxCollider. Bullet types appear here as declarations only; their definitions stay in the
// .cpp files of this folder, which include Bullet.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_ray.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/object_slab.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_index.h"
#include "platform/physics/rigid_body.h"

class btBoxShape;
class btCollisionObject;
class btCollisionShape;
class btDbvtBroadphase;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class SceneObject;

// How a collider takes part in the Bullet world.
enum class ColliderRole {
  None,       // not in the world (disabled, inactive, or waiting for its body)
  Static,     // its own fixed object, moved only when its scene object moves
  Dynamic,    // the shape of a dynamic body on the same object
  Kinematic,  // the shape of a kinematic body: follows its scene object
};

struct BoxCollider::State {
  // What the once-a-frame check of a fixed collider reads, together at the front.
  BoxCollider* component = nullptr;
  SceneObject* object = nullptr;  // the component's object
  ColliderRole role = ColliderRole::None;
  // Values last copied from the component and its object.
  bool trigger = false;
  bool queued = false;  // in Impl::changed, waiting for the next sync
  bool placed = false;  // queued, and its object was placed since the last sync
  int layer = 0;
  unsigned long stamp = 0;
  Vec3 size, center;

  PhysicsWorld::Impl* world = nullptr;
  uint32_t id = 0;                       // creation order; pairs are keyed by it
  size_t slot = 0;                       // index in Impl::colliders
  bool participating = false;            // enabled and on an object active in the hierarchy
  RigidBody::State* body = nullptr;      // the body this collider shapes (Dynamic, Kinematic)
  btCollisionObject* inWorld = nullptr;  // what stands for it in the Bullet world
  ObjectSlab<btBoxShape>::Ptr shape;
  ObjectSlab<btCollisionObject>::Ptr fixed;  // its own object in the Static role
  const SceneObject* owner = nullptr;        // the body's object it moves with, or its own object
  Vec3 scale;
  Vec3 halfExtents;
  Vec3 offset;      // centre of the box from the object's origin, in the object's rotated frame
  OrientedBox box;  // what rays test, in double precision
  RayIndex* rayIndex = nullptr;  // the index of axis rays that holds it, while in the world
  uint32_t rayItem = 0;          // its place there
};

struct RigidBody::State {
  PhysicsWorld::Impl* world = nullptr;
  RigidBody* component = nullptr;
  SceneObject* object = nullptr;  // the component's object
  size_t slot = 0;                // index in Impl::bodies
  bool participating = false;
  bool inWorld = false;
  BoxCollider::State* shape = nullptr;  // the collider that gives its shape, if any
  ObjectSlab<btRigidBody>::Ptr body;
  unsigned long stamp = 0;  // of its object, as last synced
  Vec3 force;               // newtons accumulated for the coming step
  Vec3 acceleration;        // accumulated for the coming step, mass ignored
  float mass = 1;
  bool kinematic = false;
  bool freezeRotation = false;
  bool needsRebind = false;  // lost its shape while its object was being torn down
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine);
  ~Impl();

  Engine& engine;
  struct Bullet;  // owns the Bullet world and its parts (physics_world.cpp)
  std::unique_ptr<Bullet> bullet;
  btDiscreteDynamicsWorld* dynamics = nullptr;  // parts of `bullet`, for the other files
  btDbvtBroadphase* broadphase = nullptr;
  btCollisionShape* emptyShape = nullptr;  // for a body without a collider

  // What the passes of a step go over, each kind in blocks of its own, in creation order.
  ObjectSlab<BoxCollider::State> colliderStates{64};
  ObjectSlab<RigidBody::State> bodyStates{64};
  ObjectSlab<btRigidBody> rigidBodies{32};
  ObjectSlab<btBoxShape> boxShapes{64};
  ObjectSlab<btCollisionObject> fixedObjects{64};

  std::vector<ObjectSlab<BoxCollider::State>::Ptr> colliders;
  std::vector<ObjectSlab<RigidBody::State>::Ptr> bodies;
  uint32_t nextColliderId = 1;

  LayerMatrix layers;
  bool layersChanged = false;    // pairs must be re-filtered before the next step
  uint32_t layersReallowed = 0;  // layers whose pairs may have to be found again
  bool raysHitTriggers = false;
  Vec3 gravity{0, -9.81f, 0};

  // Fixed colliders that changed (told by the collider: its fields, its object's placement or
  // layer) are taken over once per frame, and after any join or leave; bodies before every step
  // and query.
  long syncedFrame = -1;
  unsigned long queryStamp = 0;  // SceneObject::latestStamp() when bodies were last checked
  // Fixed colliders told of a change since the last sync, and every collider that joined as a
  // fixed one (its fields may be written right after it was added).
  std::vector<BoxCollider::State*> changed;
  bool syncValid = false;

  ContactTracker contacts;
  // Steps until the broadphase trees are rebuilt, after fixed colliders joined (0: none due).
  // Bullet adds them to its tree one by one; a rebuilt tree keeps long rays cheap.
  int treeRebuildIn = 0;

  // --- Registration and binding (physics_binding.cpp) -----------------------------------------
  BoxCollider::State& colliderState(BoxCollider& c);
  RigidBody::State& bodyState(RigidBody& b);
  // `objectIntact` is false from a component's destructor: the object may be half torn down.
  void unregister(BoxCollider::State& s, bool objectIntact);
  void unregister(RigidBody::State& s, bool objectIntact);
  // The collider's fields, or its object's layer or placement (`placed`), may have changed.
  void colliderChanged(BoxCollider::State& s, bool placed);
  // The component's participation may have changed (enabled, active, removed).
  void participationChanged(BoxCollider::State& s);
  void participationChanged(RigidBody::State& s);
  // Re-decides the roles of the body and colliders of one object.
  void rebind(SceneObject& object);
  void leaveWorld(BoxCollider::State& s);
  void leaveWorld(RigidBody::State& s);
  void joinBody(RigidBody::State& b, BoxCollider::State* shape);
  void joinStatic(BoxCollider::State& s);
  void addFixedObject(btCollisionObject& o);  // into the broadphase only
  void configureBody(RigidBody::State& b);
  // Copies placement, size and centre from the component and its object; true when the Bullet
  // shape had to be replaced.
  bool updateGeometry(BoxCollider::State& s);
  const SceneObject* ownerOf(const SceneObject& object) const;

  // --- Keeping Bullet in step with the scene (physics_sync.cpp) -------------------------------
  void syncAll();
  void syncForQuery();  // before every step and query: everything once a frame, else bodies
  // `placed`: its object is known to have been placed since the last sync; otherwise the
  // stamps tell.
  void syncCollider(BoxCollider::State& s, bool placed);
  void syncBodyFields(RigidBody::State& b);
  void placeBody(RigidBody::State& b);  // the Bullet body where its object stands
  void refreshPairs(btCollisionObject& object);
  void applyLayerChanges();
  void writeBack(RigidBody::State& b);
  // Does this pair of colliders meet at all? (layers, roles, same owner)
  bool pairAllowed(const BoxCollider::State& a, const BoxCollider::State& b) const;

  // --- Stepping and reports (physics_world.cpp, physics_reports.cpp) ---------------------------
  void step(float seconds);
  void applyPushes(float seconds);
  void collectTouching();
  void deliverReports();

  // --- Ray casts (physics_raycast.cpp) --------------------------------------------------------
  bool raycast(const Vec3& origin, const Vec3& direction, float length, RayHit& hit);
  // What rays look through (ray_index.h): the fixed colliders, four to a leaf, and the shapes
  // of bodies, eight to a leaf (measured best: a leaf fewer to descend to among many runners).
  RayIndex fixedRays{RayIndex::Split::AtMiddle, 4};
  RayIndex bodyRays{RayIndex::Split::ByArea, 8};
  // A node waiting to be opened, with its index and where the ray enters its bounds.
  struct RayNode {
    const RayBounds* node;
    const RayIndex* index;
    float enter;
  };
  std::vector<RayNode> rayStack;  // kept between casts: a cast allocates nothing
};

}  // namespace platform
