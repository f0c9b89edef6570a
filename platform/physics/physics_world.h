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
  // Before moving, the world takes over what the scene changed: teleported bodies (they keep
  // their velocity), the layer matrix, and once per frame moved or resized colliders and layers.
  // Afterwards every body's position (and rotation, unless frozen) is written back to its object.
  // Forces and accelerations added since the last step act over this one, then are cleared.
  void step(float seconds);

  // First collider hit from `origin` along `direction` within `length` (a face at exactly
  // `length` counts). Exact on boxes. A ray whose origin lies inside a collider, or on its
  // surface, does not hit that collider. Length or direction 0: no hit. Trigger volumes are hit
  // only when raysHitTriggers(). Bodies are seen where their objects stand now; other colliders
  // as they stood when the world last synced, once per frame at its first ray cast or step, and
  // whenever a collider joined or left (call syncTransforms() to take over a collider moved
  // since within the same frame).
  bool raycast(const Vec3& origin, const Vec3& direction, float length, RayHit& hit) const;
  // Takes over every change of the scene at once (see step()).
  void syncTransforms();

  // Layers 0 to 31 (others are refused with a log line). Switching a pair is cheap and
  // idempotent; the pairs it parts or joins change at the next step. The matrix is project-wide
  // and outlives scene loads.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool layersCollide(int layerA, int layerB) const;
  // Whether rays hit trigger volumes (project-wide setting; off by default).
  void setRaysHitTriggers(bool hit);
  bool raysHitTriggers() const;

  // World acceleration on bodies with useGravity; (0, -9.81, 0) by default.
  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // Registration, called by the collider and body components (which unregister themselves).
  void addCollider(BoxCollider& collider);
  void addBody(RigidBody& body);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
