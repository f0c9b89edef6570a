#pragma once
// A dynamic body on its object; the object's box collider gives its shape.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class RigidBody : public Component {
  ROOFTOP_COMPONENT(RigidBody)
 public:
  float mass = 1;
  // Linear damping per second: every step the velocity is multiplied by max(0, 1 - drag x step).
  float drag = 0;
  bool useGravity = true;
  bool freezeRotation = false;
  bool isKinematic = false;  // follows its object; pushes do nothing

  ~RigidBody() override;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // An impulse changes the velocity at once by impulse / mass.
  void addImpulse(const Vec3& impulse);
  // A force acts over the current physics step: velocity changes by force x step / mass.
  void addForce(const Vec3& force);
  // An acceleration ignores the mass: velocity changes by acceleration x step.
  void addAcceleration(const Vec3& acceleration);
  // An instant change of velocity, mass ignored.
  void addVelocityChange(const Vec3& change);
  // The mass the pushes divide by: `mass`, or a tiny positive mass when it is not positive.
  float effectiveMass() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onRemoved() override;

  struct State;
  State* state() const { return state_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  State& ensureState();
  State* state_ = nullptr;  // owned by the physics world
};

}  // namespace platform
