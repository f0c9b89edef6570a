/*
 * Passes velocity changes and pushes to a body that the physics world owns. The world state is
 * made on first need through ensureState(), and the component keeps only a pointer to it. Velocity
 * changes reach the Bullet body at once, while forces and accelerations add up in the state until
 * the next step.
 */
#include "platform/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_values.h"
#include "platform/physics/physics_internal.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(RigidBody)

void RigidBody::describe(Describe<RigidBody>& d) {
  d.field("mass", &RigidBody::mass, FieldRange{0, 1.0e6, true});
  // Below 0 the damping would speed the body up every step without end.
  d.field("drag", &RigidBody::drag, FieldRange{0, 1.0e6});
  d.field("useGravity", &RigidBody::useGravity);
  d.field("freezeRotation", &RigidBody::freezeRotation);
  d.field("isKinematic", &RigidBody::isKinematic);
}

namespace {
// Keeps the divisor in addImpulse() above zero.
constexpr float kMinMass = 1e-7f;
}  // namespace

RigidBody::~RigidBody() {
  if (state_) state_->world->unregister(*state_, false);
}

// Relies on addBody() to set state_, which is dereferenced right after.
RigidBody::State& RigidBody::ensureState() {
  if (!state_) object().engine().physics().addBody(*this);
  return *state_;
}

// A mass of 0 gives 1e-7; NaN fails the comparison and gives it too.
float RigidBody::effectiveMass() const {
  return mass > kMinMass ? mass : kMinMass;
}

// Being const, this does not register the body; before registration it returns a default Vec3.
Vec3 RigidBody::velocity() const {
  if (!state_) return {};
  const btVector3& v = state_->body->getLinearVelocity();
  return {v.x(), v.y(), v.z()};
}

void RigidBody::setVelocity(const Vec3& v) {
  State& s = ensureState();
  if (isKinematic) return;
  s.body->setLinearVelocity(bulletVelocity(v));
}

// An impulse of 6 on mass 2 becomes a velocity change of 3; the kinematic check is left to
// addVelocityChange().
void RigidBody::addImpulse(const Vec3& impulse) {
  addVelocityChange(impulse / effectiveMass());
}

void RigidBody::addForce(const Vec3& force) {
  State& s = ensureState();
  if (isKinematic) return;
  s.force += force;
}

void RigidBody::addAcceleration(const Vec3& acceleration) {
  State& s = ensureState();
  if (isKinematic) return;
  s.acceleration += acceleration;
}

void RigidBody::addVelocityChange(const Vec3& change) {
  State& s = ensureState();
  if (isKinematic) return;
  s.body->setLinearVelocity(bulletVelocity(s.body->getLinearVelocity() + bulletVelocity(change)));
}

void RigidBody::awake() {
  ensureState();
}

void RigidBody::onEnable() {
  ensureState().world->participationChanged(*state_);
}

void RigidBody::onDisable() {
  if (state_) state_->world->participationChanged(*state_);
}

void RigidBody::onRemoved() {
  if (state_) state_->world->unregister(*state_, true);
}

}  // namespace platform
