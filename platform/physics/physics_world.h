#pragma once
// The physics world of the open scene (Bullet underneath; no Bullet type is visible here).
#include <memory>

#include "platform/core/math.h"
#include "platform/physics/ray_hit.h"

namespace platform {

class Engine;
class RigidBody;
class BoxCollider;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();

  // Moves every body by one step of `seconds`, then reports contacts that ended and trigger
  // volumes entered (comparing this step's touching pairs with the last step's) to the
  // components of both objects. A handler may remove objects; later reports skip dead ones.
  void step(float seconds);

  // First collider hit from `origin` along `direction` within `length`. Exact on boxes. A ray
  // starting inside a collider does not hit that collider. Length or direction 0: no hit.
  bool raycast(const Vec3& origin, const Vec3& direction, float length, RayHit& hit) const;

  // Layers 0 to 31. Switching a pair is cheap and idempotent.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool layersCollide(int layerA, int layerB) const;
  // Whether rays hit trigger volumes (project-wide setting).
  void setRaysHitTriggers(bool hit);
  bool raysHitTriggers() const;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // Registration, called by the collider and body components.
  void addCollider(BoxCollider& collider);
  void removeCollider(BoxCollider& collider);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
